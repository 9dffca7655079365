// Perceptual colour distance: colours are compared in OKLab, where equal distances look about
// equally different to the eye, so a pigment "near" the customer's brow is near as she sees it.
#pragma once

#include "platform/math/color.h"

namespace game::rating {

struct OkLab {
  float L = 0.0f, a = 0.0f, b = 0.0f;
};

// The OKLab coordinates of an sRGB colour (channels 0..1, clamped; alpha ignored).
OkLab ToOkLab(const platform::Color& srgb);

// Euclidean distance between two sRGB colours in OKLab (0 for equal colours; black to white is 1).
float OkLabDistance(const platform::Color& x, const platform::Color& y);

}  // namespace game::rating
