/*
 * Checks the Mathf helpers at the points where rounding, clamping, overflow, wrapping and float
 * comparison are easy to get wrong. Tables pair an input with its expected results, and their
 * failure messages print that input.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(MathfRounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  // 2.5 and 3.5 are both needed: rounding halves up would also turn 3.5 into 4, but would turn 2.5
  // into 3 instead of 2.
  const Case cases[] = {
      {2.5f, 2, 2, 3},      {3.5f, 4, 3, 4},   {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3},
      {0.5f, 0, 0, 1},      {-0.5f, 0, -1, 0}, {1.49f, 1, 1, 2},    {1.51f, 2, 1, 2},
      {-1.51f, -2, -2, -1}, {7.0f, 7, 7, 7},   {0.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
  }
}

TEST(MathfRounding, NonFiniteAndHugeValuesSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Casting NaN or a float beyond the int range to int is undefined in C++, so such values must be
  // caught before the cast. NaN gives 0, the others the nearer limit.
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::infinity()), kMax);
  EXPECT_EQ(Mathf::FloorToInt(-1e30f), kMin);
  EXPECT_EQ(Mathf::CeilToInt(3e9f), kMax);
}

TEST(MathfInterpolation, ClampsUnlessUnclamped) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 2), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 2), 6);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
  // Reversed ends work as well: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
  // Equal ends leave no span to divide by, so the answer is 0 and not the NaN of 0 / 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // t * t * (3 - 2 * t) at 0.25 is 0.0625 * 2.5 = 0.15625, which is then scaled by 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3), 10);
}

TEST(MathfMovement, NeverOvershoots) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  // The target is 5 away, so a step of 2.5 covers half of (3, 4, 0).
  const glm::vec3 moved = Mathf::MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.5f);
  EXPECT_FLOAT_EQ(moved.x, 1.5f);
  EXPECT_FLOAT_EQ(moved.y, 2.0f);
  EXPECT_EQ(Mathf::MoveTowards(glm::vec3(1), glm::vec3(1.5f), 10), glm::vec3(1.5f));
  // Already at the target, there is no direction to normalise; dividing by the zero distance would
  // give NaN.
  EXPECT_EQ(Mathf::MoveTowards(glm::vec3(1), glm::vec3(1), 0), glm::vec3(1));
  EXPECT_FLOAT_EQ(Mathf::Distance(glm::vec3(1, 1, 1), glm::vec3(1, 4, 5)), 5);
  EXPECT_EQ(Mathf::Vector3Lerp(glm::vec3(0), glm::vec3(2), 5), glm::vec3(2));
  EXPECT_EQ(Mathf::Vector3Lerp(glm::vec3(0), glm::vec3(2), 0.25f), glm::vec3(0.5f));
}

TEST(MathfWrapping, RepeatAndPingPongStayInRange) {
  struct Case {
    float t, repeat, pingPong;
  };
  // length 3
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {4, 1, 2}, {-1, 2, 1}, {5.5f, 2.5f, 0.5f}, {6, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, 3), c.repeat, 1e-5f) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, 3), c.pingPong, 1e-5f) << c.t;
  }
}

TEST(MathfComparison, ApproximatelyIsRelativeWithATinyFloor) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // A gap of 0.5 at a million is the same share of the value as 5e-7 at 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1e-10f, 2e-10f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, -0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
  EXPECT_EQ(Mathf::Sign(0.0f), 1);
  // Negative zero compares equal to zero, so it counts as positive; reading the sign bit would
  // give -1.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0);
}

}  // namespace
}  // namespace platform
