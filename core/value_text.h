// Text forms of stored values for ToString-style messages: numbers, text and vectors as
// platform::Format prints them, colours as "RGBA(r, g, b, a)", object references as the object's
// name or "null".
#pragma once

#include <string>
#include <type_traits>

#include "platform/core/format.h"
#include "platform/core/object.h"
#include "platform/math/color.h"

namespace core {

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<platform::Handle<T>> : std::true_type {};

template <class T>
std::string ValueText(const T& value) {
  if constexpr (std::is_same_v<T, platform::Color>) {
    return platform::Format("RGBA({0}, {1}, {2}, {3})", value.r, value.g, value.b, value.a);
  } else if constexpr (IsHandle<T>::value) {
    const platform::Object* object = value.GetObject();
    return object != nullptr ? object->Name() : std::string("null");
  } else {
    using platform::ToText;
    return ToText(value);
  }
}

}  // namespace core
