// Colours: float RGBA in 0..1 (Color) and 8-bit RGBA (Color32).
//
// Color's arithmetic is component-wise and does not clamp; == is exact. Converting to Color32
// clamps each channel to 0..1 and rounds to the nearest byte. A Color made from three channels is
// opaque; a default Color is (0, 0, 0, 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace platform {

struct Color;

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
  // Each channel clamped to 0..1, scaled to 0..255 and rounded.
  explicit Color32(const Color& color);

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  // Each channel divided by 255.
  explicit constexpr Color(const Color32& c)
      : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // A warm yellow, (255, 235, 4) in bytes, as mature engines define it; not pure (1, 1, 0).
  static constexpr Color Yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }

  // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view text);

  // Component-wise, t clamped to 0..1.
  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);

  glm::vec4 ToVec4() const { return {r, g, b, a}; }

  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator*(const Color& x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
  }
  friend constexpr Color operator*(float s, const Color& x) { return x * s; }
  friend constexpr Color operator/(const Color& x, float s) {
    return {x.r / s, x.g / s, x.b / s, x.a / s};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
