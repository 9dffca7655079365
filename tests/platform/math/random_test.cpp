/*
 * Checks the generator shared by Random's static functions: seeding, saving and restoring its
 * state, and the bounds of its ranges. Draws advance that one state, so a test that compares
 * sequences sets it first.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

std::vector<int> Draws(int count) {
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(Random::Range(0, 1000000));
  return draws;
}

TEST(RandomSeeding, SameSeedGivesTheSameSequence) {
  Random::InitState(42);
  const std::vector<int> first = Draws(100);
  Random::InitState(42);
  EXPECT_EQ(Draws(100), first);
  Random::InitState(43);
  EXPECT_NE(Draws(100), first);
}

TEST(RandomSeeding, SavedStateReplaysTheDraws) {
  Random::InitState(7);
  // Moves on from the fresh seed, so the state saved next is one from the middle of a sequence.
  Draws(3);
  const RandomState saved = Random::State();
  const std::vector<int> after = Draws(20);
  Random::SetState(saved);
  EXPECT_EQ(Draws(20), after);
  Random::SetState(RandomState{});
  // SetState does not keep a default state as given; what is read back differs from it.
  EXPECT_NE(Random::State(), RandomState{});
}

TEST(RandomRanges, StayInBoundsAndReachTheEnds) {
  Random::InitState(1234);
  bool sawMinInt = false, sawMaxInt = false;
  int lowHalf = 0;
  for (int i = 0; i < 20000; ++i) {
    // The int form leaves out its upper end, so 3 is the largest result, while the float form may
    // return its upper end.
    const int n = Random::Range(-3, 4);
    ASSERT_GE(n, -3);
    ASSERT_LT(n, 4);
    sawMinInt |= n == -3;
    sawMaxInt |= n == 3;
    const float f = Random::Range(2.0f, 2.5f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 2.5f);
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowHalf += v < 0.5f;
    const glm::vec2 p = Random::InsideUnitCircle();
    ASSERT_LE(glm::dot(p, p), 1.0f);
  }
  EXPECT_TRUE(sawMinInt && sawMaxInt);
  // A fair generator puts about half the values below 0.5; this bound is many deviations wide.
  EXPECT_NEAR(lowHalf, 10000, 600);
}

TEST(RandomRanges, EmptyOrReversedRanges) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed int range returns its first argument, while the reversed float range below still
  // stays between its two ends.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  const float reversed = Random::Range(1.0f, -1.0f);
  EXPECT_GE(reversed, -1.0f);
  EXPECT_LE(reversed, 1.0f);
  // The full int range does not overflow.
  Random::InitState(9);
  // The span is 2^32 - 1, too large for an int, so it needs a wider or unsigned type.
  for (int i = 0; i < 100; ++i) Random::Range(INT32_MIN, INT32_MAX);
}

}  // namespace
}  // namespace platform
