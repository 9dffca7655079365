// A soft round brush and the stamp it leaves in a texture.
//
// The brush is a disc in texture coordinates (radius 0.1 covers a fifth of the texture's width
// and of its height). Inside `hardness` × radius it paints at full strength; from there to the
// rim the strength falls smoothly to zero. A stamp blends the brush colour over each covered
// texel ("over" with straight alpha: the colour's alpha times the strength covers the texel,
// the texel's own alpha is kept beneath it), so stamps build up where they overlap.
#pragma once

#include "platform/math/color.h"
#include "platform/math/rotation.h"

namespace platform {

class Texture2D;

struct Brush {
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  float radius = 0.01f;   // texture coordinates
  float hardness = 0.5f;  // 0 (soft from the centre) .. 1 (a hard edge)

  // Strength 0..1 at `distance` (texture coordinates) from the centre.
  float Strength(float distance) const;
  // Paints one stamp centred at `uv`; texels outside the texture are left out (no wrapping).
  // A radius that is not above zero paints nothing.
  void Stamp(Texture2D& texture, Vector2 uv) const;
};

}  // namespace platform
