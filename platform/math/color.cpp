/*
 * Converts colours between float and byte channels, parses hex text and blends. Parsed text passes
 * through Color32, so it shares the byte-to-float scaling used elsewhere.
 */
#include "platform/math/color.h"

#include "platform/math/mathf.h"

namespace platform {
namespace {

uint8_t ToByte(float channel) {
  // Clamping first keeps the rounded value within a byte. A channel of 0.5 gives 127.5, which
  // rounds to the even 128.
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color32::Color32(const Color& color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits leave the colour opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  // The length check above guarantees an even count, so text[i + 1] stays in range.
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The pair "80" gives 8 * 16 + 0 = 128.
    bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
  }
  return Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return a + (b - a) * t;
}

}  // namespace platform
