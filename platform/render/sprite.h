// Sprites: a rectangle of a texture with a pivot, for images and UI. The texture is observed.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"
#include "platform/render/texture.h"

namespace platform {

class Sprite : public Object {
 public:
  // A sprite of `rect` (pixels of `texture`) with `pivot` normalized in the rect. Null, with an
  // error naming the sprite, if there is no texture or the rect is not inside it.
  static std::unique_ptr<Sprite> Create(Texture* texture, const Rect& rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        std::string name = "Sprite");

  Texture* GetTexture() const { return texture_.Get(); }
  const Rect& TextureRect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // The rect in normalized texture coordinates (uv min and max).
  Vector2 UvMin() const;
  Vector2 UvMax() const;
  // Size in world units (rect size / pixels per unit).
  Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  Sprite(std::string name, Texture* texture, const Rect& rect, Vector2 pivot, float ppu);
  Handle<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace platform
