// Sprites: a rectangle of a texture to draw as a 2D image, with a pivot and a pixel density.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"

namespace platform {

class Sprite : public Object {
 public:
  // `rect` is in texture pixels; `uvRect` is the same rectangle normalized to the texture.
  Sprite(std::string name, Rect rect, Rect uvRect = Rect(0, 0, 1, 1),
         Vector2 pivot = Vector2(0.5f), float pixelsPerUnit = 100.0f);

  Rect GetRect() const { return rect_; }
  Rect UvRect() const { return uvRect_; }
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  Rect rect_;
  Rect uvRect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace platform
