/*
 * Checks a random index source that avoids immediate repeats. Draw collects runs of RandomId
 * results, and the tests cut those runs into passes or compare whole runs. The random state is
 * shared by the platform, so tests that need a repeatable run seed it through InitState before
 * drawing.
 */
#include "core/non_repeat_random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/math/random.h"

namespace core {
namespace {

std::vector<int> Draw(NonRepeatRandom& random, int n) {
  std::vector<int> draws;
  for (int i = 0; i < n; ++i) draws.push_back(random.RandomId());
  return draws;
}

// Over many draws: a first pass of every value, then passes of count - 1 distinct values that
// leave out the value drawn last, never the same value twice in a row, and every value about
// equally often.
TEST(NonRepeatRandomTest, ManyDrawsKeepThePassRules) {
  for (int count = 2; count <= 9; ++count) {
    SCOPED_TRACE(count);
    platform::Random::InitState(1000 + count);
    NonRepeatRandom random(count);
    EXPECT_EQ(random.Count(), count);
    const int total = 20000;
    const std::vector<int> draws = Draw(random, total);
    std::vector<int> seen(count, 0);
    for (int i = 0; i < total; ++i) {
      ASSERT_GE(draws[i], 0);
      ASSERT_LT(draws[i], count);
      ++seen[draws[i]];
      if (i > 0) {
        ASSERT_NE(draws[i], draws[i - 1]) << "at draw " << i;
      }
    }
    EXPECT_EQ(std::set<int>(draws.begin(), draws.begin() + count).size(),
              static_cast<size_t>(count));
    // For a count of 4 the first pass is draws 0 to 3, and later passes of three start at 4, 7, 10
    // and so on. The draw before each start is the value that pass must leave out.
    for (int start = count; start + count - 1 <= total; start += count - 1) {
      const std::set<int> pass(draws.begin() + start, draws.begin() + start + count - 1);
      ASSERT_EQ(pass.size(), static_cast<size_t>(count - 1)) << "pass at " << start;
      ASSERT_FALSE(pass.contains(draws[start - 1])) << "pass at " << start;
    }
    for (int value = 0; value < count; ++value) {
      // Integer division sets the tolerance: for a count of 9, 2222 draws are expected, give or
      // take 222.
      EXPECT_NEAR(seen[value], total / count, total / count / 10) << "value " << value;
    }
  }
}

TEST(NonRepeatRandomTest, SmallCounts) {
  NonRepeatRandom three(3);
  const std::vector<int> first = Draw(three, 3);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2}));
  NonRepeatRandom two(2);
  const std::vector<int> alternating = Draw(two, 50);
  // After the first two draws a pass holds one value, the one not drawn last, so the results must
  // alternate.
  for (size_t i = 2; i < alternating.size(); ++i) EXPECT_EQ(alternating[i], alternating[i - 2]);
  NonRepeatRandom one(1);
  // A single value is the exception to the rule against repeats, since there is no other to give.
  EXPECT_EQ(Draw(one, 5), (std::vector<int>(5, 0)));
  for (int none : {0, -4}) {
    NonRepeatRandom empty(none);
    EXPECT_EQ(empty.RandomId(), -1);
  }
}

TEST(NonRepeatRandomTest, ResetStartsAFullPass) {
  platform::Random::InitState(7);
  NonRepeatRandom random(3);
  for (int round = 0; round < 20; ++round) {
    // One to four draws put the reset inside the first pass, at its end, or one draw into the
    // second. Without the reset, three draws after a finished first pass would span two shorter
    // passes and could repeat a value.
    Draw(random, round % 4 + 1);
    random.Reset();
    const std::vector<int> pass = Draw(random, 3);
    EXPECT_EQ(std::set<int>(pass.begin(), pass.end()).size(), 3u) << round;
  }
}

TEST(NonRepeatRandomTest, ASeededRunRepeats) {
  platform::Random::InitState(42);
  NonRepeatRandom a(6);
  const std::vector<int> first = Draw(a, 30);
  platform::Random::InitState(42);
  NonRepeatRandom b(6);
  EXPECT_EQ(Draw(b, 30), first);
}

}  // namespace
}  // namespace core
