/*
 * Measures how different two colours look by converting both to OKLab and taking the straight-line
 * distance.
 */
#include "game/rating/colour_distance.h"

#include <algorithm>
#include <cmath>

namespace game::rating {
namespace {

// Undoes the sRGB transfer curve, since the matrix in ToOkLab needs linear light; 0.5 becomes
// about 0.214.
float ToLinear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

OkLab ToOkLab(const platform::Color& srgb) {
  const float r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
  // Linear sRGB to the cone-like LMS responses, their cube roots, then to Lab.
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  // The first row's weights sum to 1 and the others to about 0, so a grey gets a and b near zero.
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float OkLabDistance(const platform::Color& x, const platform::Color& y) {
  const OkLab p = ToOkLab(x), q = ToOkLab(y);
  const float dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
  return std::sqrt(dL * dL + da * da + db * db);
}

}  // namespace game::rating
