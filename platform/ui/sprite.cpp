/*
 * Stores a sprite's values, replacing a density that is zero, negative or NaN with 100.
 */
#include "platform/ui/sprite.h"

namespace platform {

Sprite::Sprite(std::string name, Rect rect, Rect uvRect, Vector2 pivot, float pixelsPerUnit)
    : Object(std::move(name)),
      rect_(rect),
      uvRect_(uvRect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {}

}  // namespace platform
