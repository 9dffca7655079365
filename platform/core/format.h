// Text formatting with positional placeholders: Format("{0} of {1}, again {0}", a, b).
//
// "{n}" is replaced by the text of argument n (any order, any number of times); "{{" and "}}"
// give literal braces. A placeholder whose index is out of range, one with anything but digits
// between the braces, and a lone brace all stay in the output as written.
//
// Arguments become text through the overload set ToText(x). To format your own type, declare
// `std::string ToText(const YourType&)` in YourType's namespace (found by argument lookup).
// Floats print in the shortest form that reads back to the same value: 0.5 -> "0.5", 1.0 -> "1",
// 0.1f -> "0.1", 1e20f -> "1e+20"; NaN and infinities print as "NaN", "Infinity", "-Infinity".
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

inline std::string ToText(const std::string& text) {
  return text;
}
inline std::string ToText(std::string_view text) {
  return std::string(text);
}
inline std::string ToText(const char* text) {
  return text ? std::string(text) : std::string();
}
inline std::string ToText(char c) {
  return std::string(1, c);
}
inline std::string ToText(bool value) {
  return value ? "True" : "False";
}
std::string ToText(long long value);
std::string ToText(unsigned long long value);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToText(T value) {
  if constexpr (std::is_signed_v<T>) {
    return ToText(static_cast<long long>(value));
  } else {
    return ToText(static_cast<unsigned long long>(value));
  }
}
std::string ToText(float value);
std::string ToText(double value);
// Vectors and quaternions as "(x, y, z)" and "(x, y, z, w)".
std::string ToText(const glm::vec2& v);
std::string ToText(const glm::vec3& v);
std::string ToText(const glm::vec4& v);
std::string ToText(const glm::quat& q);

// The non-template part of Format: `texts` are the arguments already converted.
std::string FormatTexts(std::string_view pattern, std::span<const std::string> texts);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatTexts(pattern, {});
  } else {
    const std::string texts[] = {ToText(args)...};
    return FormatTexts(pattern, texts);
  }
}

}  // namespace platform
