/*
 * Checks how Format fills numbered placeholders and how ToText turns each kind of argument into
 * text. The two work together: Format converts its arguments through ToText, including an overload
 * that belongs to the caller's own type. The expected texts are exact, so a change in spelling
 * shows up here.
 */
#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace game_side {
// Stands outside the platform namespace, so Format can reach its ToText only through
// argument-dependent lookup.
struct Score {
  int points;
};
// A caller's own type, formatted through an overload in its namespace.
std::string ToText(const Score& score) {
  return std::to_string(score.points) + " pts";
}
}  // namespace game_side

namespace platform {
namespace {

TEST(FormatPlaceholders, AreReplacedByPosition) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // Two arguments are passed, so {2} is out of range and stays as written, as does anything that
  // is not plain digits. {00} counts as 0, and the very long number must not overflow into a valid
  // index.
  const Case cases[] = {
      {"{0} and {1}", "a and b"},
      {"{1}{0}{1}", "bab"},
      {"{{0}} is {0}", "{0} is a"},
      {"}}{{", "}{"},
      {"{2} stays", "{2} stays"},
      {"{x} {} {-1} { 0} {0 }", "{x} {} {-1} { 0} {0 }"},
      {"lone { and } and {0", "lone { and } and {0"},
      {"{00}", "a"},
      {"{99999999999999999999999}", "{99999999999999999999999}"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, "a", std::string("b")), c.expected);
  EXPECT_EQ(Format("no args {0}"), "no args {0}");
}

TEST(FormatArguments, ConvertThroughToText) {
  EXPECT_EQ(Format("{0}|{1}|{2}|{3}", true, false, 'x', std::string_view("sv")), "True|False|x|sv");
  // The third value needs 64 bits, and the uint8_t must print as a number, not as a character.
  EXPECT_EQ(Format("{0} {1} {2} {3}", -7, 42u, int64_t{-9000000000}, uint8_t{200}),
            "-7 42 -9000000000 200");
  EXPECT_EQ(Format("{0}", game_side::Score{12}), "12 pts");
  EXPECT_EQ(Format("{0}", glm::vec3(1, 0.5f, -2)), "(1, 0.5, -2)");
  const char* nullText = nullptr;
  EXPECT_EQ(Format("[{0}]", nullText), "[]");
}

TEST(FormatArguments, FloatsUseTheShortestRoundTripForm) {
  struct Case {
    double value;
    bool asFloat;
    const char* expected;
  };
  const Case cases[] = {
      {0.5, true, "0.5"},
      {1.0, true, "1"},
      {0.1, true, "0.1"},
      {0.1, false, "0.1"},
      {-2.25, false, "-2.25"},
      {1e20, true, "1e+20"},
      {100, true, "100"},
      {1.0 / 3, true, "0.33333334"},
      {std::numeric_limits<double>::quiet_NaN(), true, "NaN"},
      {std::numeric_limits<double>::infinity(), false, "Infinity"},
      {-std::numeric_limits<double>::infinity(), true, "-Infinity"},
  };
  for (const Case& c : cases) {
    // Narrowing comes first because the shortest form depends on the type: the float nearest 0.1,
    // printed as a double, would read 0.10000000149011612.
    const std::string text = c.asFloat ? ToText(static_cast<float>(c.value)) : ToText(c.value);
    EXPECT_EQ(text, c.expected) << c.value;
  }
}

}  // namespace
}  // namespace platform
