/*
 * Checks Color's conversions to and from Color32 bytes, its parsing of hex text and its
 * arithmetic. Float channels may lie outside 0 to 1 and are clamped on the way to bytes; text that
 * does not parse gives an empty optional.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {

// Found by GoogleTest through argument-dependent lookup, so failures show channels, not bytes.
inline void PrintTo(const Color& c, std::ostream* out) {
  *out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

TEST(ColorConversion, FloatToByteClampsAndRounds) {
  struct Case {
    float channel;
    uint8_t byte;
  };
  // 0.5 * 255 = 127.5 rounds up to 128 and 0.25 * 255 = 63.75 to 64. NaN needs a rule of its own,
  // since converting it to an integer is undefined in C++.
  const Case cases[] = {{0, 0},     {1, 255},        {-0.5f, 0},
                        {7, 255},   {0.5f, 128},     {0.25f, 64},
                        {0.2f, 51}, {1.0f / 255, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Color32(Color(c.channel, 0, 0, 0)).r, c.byte) << c.channel;
  }
}

TEST(ColorConversion, BytesRoundTripThroughFloat) {
  for (int v = 0; v < 256; ++v) {
    // v and 255 - v are never equal, so mixing up red and blue in one direction would fail on each
    // pass.
    const Color32 bytes(static_cast<uint8_t>(v), 0, static_cast<uint8_t>(255 - v), 7);
    EXPECT_EQ(Color32(Color(bytes)), bytes) << v;
  }
}

TEST(ColorHex, ParsesSixOrEightDigits) {
  EXPECT_EQ(Color::FromHex("#FF0000"), Color::Red());
  EXPECT_EQ(Color32(*Color::FromHex("#1a2B3c")), Color32(0x1a, 0x2b, 0x3c, 255));
  EXPECT_EQ(Color32(*Color::FromHex("#01020380")), Color32(1, 2, 3, 0x80));
  // Five and seven digits, a missing # and a trailing space must each fail as a whole.
  for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000 ", "red"}) {
    EXPECT_EQ(Color::FromHex(bad), std::nullopt) << bad;
  }
}

TEST(ColorArithmetic, IsComponentWise) {
  // Dyadic values, so every result is exact.
  const Color a(0.25f, 0.5f, 0.75f, 1.0f);
  // Sums are not clamped: alpha 1 + 0.5 stays 1.5.
  EXPECT_EQ(a + Color(0.125f, 0.125f, 0.125f, 0.5f), Color(0.375f, 0.625f, 0.875f, 1.5f));
  EXPECT_EQ(a - Color(0.25f, 0.25f, 0.25f, 0.25f), Color(0, 0.25f, 0.5f, 0.75f));
  EXPECT_EQ(a * 2.0f, Color(0.5f, 1.0f, 1.5f, 2.0f));
  EXPECT_EQ(a * Color(0, 1, 0.5f, 1), Color(0, 0.5f, 0.375f, 1));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
  EXPECT_EQ(Color(), Color::Clear());
  EXPECT_EQ(Color(1, 2, 3).a, 1);
  EXPECT_EQ(Color::Gray().ToVec4(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace platform
