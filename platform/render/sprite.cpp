/*
 * Builds sprites from a checked texture rectangle and turns that rectangle into texture
 * coordinates. Create is the way in, as the private constructor checks nothing. The UV methods
 * divide by the texture's size at the time of the call, so they follow a later resize.
 */
#include "platform/render/sprite.h"

#include "platform/core/log.h"

namespace platform {

Sprite::Sprite(std::string name, Texture* texture, const Rect& rect, Vector2 pivot, float ppu)
    : Object(std::move(name)), texture_(texture), rect_(rect), pivot_(pivot), pixelsPerUnit_(ppu) {}

std::unique_ptr<Sprite> Sprite::Create(Texture* texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
  if (texture == nullptr) {
    Log::Error("Sprite [" + name + "]: no texture");
    return nullptr;
  }
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.XMax() > texture->Width() || rect.YMax() > texture->Height()) {
    Log::Error("Sprite [" + name + "]: rect " + ToText(rect) + " is not inside texture [" +
               texture->Name() + "] of " + std::to_string(texture->Width()) + "x" +
               std::to_string(texture->Height()));
    return nullptr;
  }
  // Size divides by this value, so zero or less falls back to 100.
  if (pixelsPerUnit <= 0) pixelsPerUnit = 100.0f;
  return std::unique_ptr<Sprite>(new Sprite(std::move(name), texture, rect, pivot, pixelsPerUnit));
}

Vector2 Sprite::UvMin() const {
  Texture* t = texture_.Get();
  // Without a texture, this and UvMax give the full 0..1 range.
  if (!t) return {0, 0};
  return {rect_.x / t->Width(), rect_.y / t->Height()};
}

Vector2 Sprite::UvMax() const {
  Texture* t = texture_.Get();
  if (!t) return {1, 1};
  return {rect_.XMax() / t->Width(), rect_.YMax() / t->Height()};
}

}  // namespace platform
