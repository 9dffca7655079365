/*
 * Turns numbers and vectors into text and fills the placeholders of a pattern. The numeric
 * overloads go through NumberText and the vector ones call it for each component, so a float reads
 * the same alone or inside a vector. FormatTexts makes a single pass over the pattern and appends
 * arguments without rescanning them, so braces inside an argument stay as they are.
 */
#include "platform/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

template <class T>
std::string NumberText(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  }
  char buffer[64];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // This C++ library (the browser build's) has no shortest form for floating-point values:
  // take the fewest significant digits that read back as the same value.
  if constexpr (std::is_floating_point_v<T>) {
    for (int digits = 1; digits <= 17; ++digits) {
      std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
      // For 0.1f one digit is enough: "0.1" reads back as a double and narrows to the same float.
      // 17 digits suffice for any double.
      if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
    }
    return std::string(buffer);
  } else {
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }
#else
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#endif
}

template <class Vector>
std::string VectorText(const Vector& v, int count) {
  std::string text = "(";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += NumberText(v[i]);
  }
  return text + ")";
}

}  // namespace

std::string ToText(long long value) {
  return NumberText(value);
}
std::string ToText(unsigned long long value) {
  return NumberText(value);
}
std::string ToText(float value) {
  return NumberText(value);
}
std::string ToText(double value) {
  return NumberText(value);
}
std::string ToText(const glm::vec2& v) {
  return VectorText(v, 2);
}
std::string ToText(const glm::vec3& v) {
  return VectorText(v, 3);
}
std::string ToText(const glm::vec4& v) {
  return VectorText(v, 4);
}
std::string ToText(const glm::quat& q) {
  // Components are picked by name so that w comes last, whatever order the quaternion stores them
  // in.
  return VectorText(glm::vec4(q.x, q.y, q.z, q.w), 4);
}

std::string FormatTexts(std::string_view pattern, std::span<const std::string> texts) {
  std::string out;
  out.reserve(pattern.size() + 16 * texts.size());
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and not as an
    // argument in braces.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      const size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        const std::string_view digits = pattern.substr(i + 1, close - i - 1);
        size_t index = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole text between the braces must be a number: "{1x}" stops early and fails on the
        // end test, and an index too large for size_t fails on the error. The brace is then copied
        // below and scanning goes on right after it.
        if (error == std::errc() && end == digits.data() + digits.size() && index < texts.size()) {
          out += texts[index];
          i = close + 1;
          continue;
        }
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace platform
