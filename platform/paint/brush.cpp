/*
 * Paints a soft round dab into a texture. Stamp visits the pixels in the dab's bounding box, asks
 * Strength for the coverage at each centre, and blends the brush colour over what is there.
 */
#include "platform/paint/brush.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture2d.h"

namespace platform {

float Brush::Strength(float distance) const {
  // Written as a negation so that a NaN radius is rejected too.
  if (!(radius > 0.0f)) return 0.0f;
  const float t = distance / radius;
  if (t >= 1.0f) return 0.0f;
  const float hard = std::clamp(hardness, 0.0f, 1.0f);
  // With hardness 1 every remaining t returns here, so the division below never sees a zero
  // divisor.
  if (t <= hard) return 1.0f;
  const float s = (t - hard) / (1.0f - hard);  // 0 at the hard core, 1 at the rim
  // At hardness 0.5 and t = 0.75, s is 0.5 and the strength is 0.5.
  return 1.0f - s * s * (3.0f - 2.0f * s);
}

void Brush::Stamp(Texture2D& texture, Vector2 uv) const {
  if (!(radius > 0.0f) || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return;
  const int width = texture.Width();
  const int height = texture.Height();
  const float cx = uv.x * static_cast<float>(width);
  const float cy = uv.y * static_cast<float>(height);
  // The radius is a fraction of each side, so a non-square texture gets an ellipse in pixels.
  const float rx = radius * static_cast<float>(width);
  const float ry = radius * static_cast<float>(height);
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
  const int x1 = std::min(width - 1, static_cast<int>(std::ceil(cx + rx)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(cy + ry)));
  for (int y = y0; y <= y1; ++y) {
    const float dv = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) - uv.y;
    for (int x = x0; x <= x1; ++x) {
      const float du = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) - uv.x;
      const float cover = color.a * Strength(std::sqrt(du * du + dv * dv));
      if (cover <= 0.0f) continue;
      const Color under = texture.GetPixel(x, y);
      const float alpha = cover + under.a * (1.0f - cover);
      Color out{0.0f, 0.0f, 0.0f, alpha};
      if (alpha > 0.0f) {
        const float keep = under.a * (1.0f - cover);
        // Dividing by alpha stores the colour unpremultiplied. Cover 0.5 over alpha 0.5 gives keep
        // 0.25 and alpha 0.75, so the brush weighs two thirds.
        out.r = (color.r * cover + under.r * keep) / alpha;
        out.g = (color.g * cover + under.g * keep) / alpha;
        out.b = (color.b * cover + under.b * keep) / alpha;
      }
      texture.SetPixel(x, y, out);
    }
  }
}

}  // namespace platform
