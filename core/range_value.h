// A pair of bounds stored in settings. No order between `from` and `to` is enforced.
// Serialized fields, in order: from, to.
#pragma once

#include <cstdint>
#include <string>

#include "core/serialization.h"
#include "core/value_text.h"
#include "platform/core/format.h"
#include "platform/math/color.h"
#include "platform/math/rotation.h"

namespace core {

// Keeps two values of one type together, with a text form and a cereal form. The template holds
// the data and behaviour, the macro makes a named class for each value type, and the untemplated
// base lets them be deleted through one common pointer type.
class RangeValueBase {
 public:
  virtual ~RangeValueBase() = default;

 protected:
  RangeValueBase() = default;
};

template <class T>
class RangeValue : public RangeValueBase {
 public:
  RangeValue() = default;
  RangeValue(T from, T to) : from(from), to(to) {}

  // Value-initialised, so a default RangeInt runs from 0 to 0 rather than holding garbage.
  T from{};
  T to{};

  // "(1 <-> 10)".
  std::string ToString() const {
    return platform::Format("({0} <-> {1})", ValueText(from), ValueText(to));
  }

  template <class Archive>
  void serialize(Archive& archive) {
    archive(cereal::make_nvp("from", from), cereal::make_nvp("to", to));
  }
};

// Constructors are not inherited, so both are declared again. A ValueType with a bare comma would
// split into two macro arguments.
#define CORE_RANGE_VALUE(Name, ValueType)                        \
  class Name : public RangeValue<ValueType> {                    \
   public:                                                       \
    Name() = default;                                            \
    Name(ValueType from, ValueType to) : RangeValue(from, to) {} \
  }

CORE_RANGE_VALUE(RangeInt, int32_t);
CORE_RANGE_VALUE(RangeFloat, float);
CORE_RANGE_VALUE(RangeVector2, platform::Vector2);
CORE_RANGE_VALUE(RangeVector3, platform::Vector3);
CORE_RANGE_VALUE(RangeColor, platform::Color);

#undef CORE_RANGE_VALUE

}  // namespace core
