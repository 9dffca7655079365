// Axis-aligned rectangles: (x, y) is the bottom-left corner, in pixels or normalized units.
#pragma once

#include <string>

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : x(x), y(y), width(width), height(height) {}

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;

  constexpr RectInt() = default;
  constexpr RectInt(int x, int y, int width, int height)
      : x(x), y(y), width(width), height(height) {}

  constexpr int XMax() const { return x + width; }
  constexpr int YMax() const { return y + height; }
  friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

// "(x, y, w, h)" for messages. Built by appending: GCC 12 at -O3 reports a false -Wrestrict on a
// literal joined to a temporary string with operator+.
namespace detail {
template <typename R>
std::string RectText(const R& r) {
  std::string text = "(";
  text.append(std::to_string(r.x)).append(", ").append(std::to_string(r.y)).append(", ");
  text.append(std::to_string(r.width)).append(", ").append(std::to_string(r.height)).append(")");
  return text;
}
}  // namespace detail
inline std::string ToText(const Rect& r) {
  return detail::RectText(r);
}
inline std::string ToText(const RectInt& r) {
  return detail::RectText(r);
}

}  // namespace platform
