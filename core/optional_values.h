// The concrete optional values stored in settings. Each adds only its constructors.
#pragma once

#include <cstdint>
#include <string>

#include "core/layer_mask.h"
#include "core/optional_value.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"

namespace platform {
class Sprite;
}

namespace core {

#define CORE_OPTIONAL_VALUE(Name, ValueType)                            \
  class Name : public OptionalValue<ValueType> {                        \
   public:                                                              \
    Name() = default;                                                   \
    explicit Name(ValueType value) : OptionalValue(std::move(value)) {} \
  }

CORE_OPTIONAL_VALUE(OptionalInt, int32_t);
CORE_OPTIONAL_VALUE(OptionalFloat, float);
CORE_OPTIONAL_VALUE(OptionalString, std::string);
CORE_OPTIONAL_VALUE(OptionalVector2, platform::Vector2);
CORE_OPTIONAL_VALUE(OptionalVector3, platform::Vector3);
CORE_OPTIONAL_VALUE(OptionalColor, platform::Color);
CORE_OPTIONAL_VALUE(OptionalRect, platform::Rect);
// A reference to a sprite asset, compared by identity.
CORE_OPTIONAL_VALUE(OptionalSprite, platform::Handle<platform::Sprite>);

#undef CORE_OPTIONAL_VALUE

class OptionalLayerMask : public OptionalValue<LayerMask> {
 public:
  OptionalLayerMask() = default;
  explicit OptionalLayerMask(LayerMask value) : OptionalValue(value) {}
  // The int's bits become the mask.
  explicit OptionalLayerMask(int32_t bits) : OptionalValue(LayerMask::FromInt(bits)) {}
};

}  // namespace core
