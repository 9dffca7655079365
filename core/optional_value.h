// A stored value with an in-use flag.
//
// Reading Value while not in use logs the warning "<full class name>: NOT in use!" and gives the
// default of T (not the stored value); writing it while not in use logs the same and changes
// nothing. Setting InUse never touches the stored value. ValueIsEquals: false against null or a
// different flag; true when neither is in use (stored values are not compared); for references,
// null equals null only; otherwise ValueNonNullIsEquals (exact equality by default).
// Serialized fields, in order: inUse, value.
#pragma once

#include <string>
#include <utility>

#include "core/serialization.h"
#include "core/type.h"
#include "core/value_text.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace core {

class OptionalValueBase {
 public:
  virtual ~OptionalValueBase() = default;

 protected:
  OptionalValueBase() = default;
};

template <class T>
class OptionalValue : public OptionalValueBase {
 public:
  OptionalValue() = default;
  explicit OptionalValue(T value) : inUse(true), value(std::move(value)) {}

  bool InUse() const { return inUse; }
  void SetInUse(bool use) { inUse = use; }

  T Value() const {
    if (inUse) return value;
    WarnNotInUse();
    return T{};
  }
  void SetValue(T newValue) {
    if (!inUse) {
      WarnNotInUse();
      return;
    }
    value = std::move(newValue);
  }

  // "InUse: True, Value: 5"; the stored value is shown even when not in use.
  std::string ToString() const {
    return platform::Format("InUse: {0}, Value: {1}", inUse, ValueText(value));
  }

  bool ValueIsEquals(const OptionalValue* other) const {
    if (other == nullptr) return false;
    if (inUse != other->inUse) return false;
    if (!inUse) return true;
    if constexpr (IsHandle<T>::value) {
      const bool thisNull = !value;
      const bool otherNull = !other->value;
      if (thisNull || otherNull) return thisNull && otherNull;
    }
    return ValueNonNullIsEquals(other->value);
  }
  static bool ValueIsEquals(const OptionalValue* p1, const OptionalValue* p2) {
    return p1 != nullptr ? p1->ValueIsEquals(p2) : p2 == nullptr;
  }

  template <class Archive>
  void serialize(Archive& archive) {
    archive(cereal::make_nvp("inUse", inUse), cereal::make_nvp("value", value));
  }

 protected:
  virtual bool ValueNonNullIsEquals(const T& otherValue) const {
    if constexpr (IsHandle<T>::value) {
      return value.Identity() == otherValue.Identity();
    } else {
      return value == otherValue;
    }
  }

 private:
  void WarnNotInUse() const {
    platform::Log::Warning(platform::Format("{0}: NOT in use!", Type::OfObject(*this).FullName()));
  }

  bool inUse = false;
  T value{};
};

}  // namespace core
