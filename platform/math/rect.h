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

// "(x, y, w, h)" for messages.
inline std::string ToText(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         ", " + std::to_string(r.height) + ")";
}
inline std::string ToText(const RectInt& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         ", " + std::to_string(r.height) + ")";
}

}  // namespace platform
