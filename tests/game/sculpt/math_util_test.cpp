/*
 * Checks the wrapping of angles into -180 to 180 degrees and the comparison of floats within a
 * tolerance, chiefly at the edges: both ends of the range, huge angles, infinity and NaN.
 */
#include "game/sculpt/math_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

TEST(MathUtilTest, WrapAngleKeepsBothEndsOfTheRange) {
  struct Case {
    float angle, wrapped;
  };
  // 190 loses one turn and becomes -170. 540 loses one turn and stays at 180, because 180 and -180
  // each keep their sign.
  const Case cases[] = {
      {190, -170}, {-190, 170}, {540, 180}, {-540, -180},   {180, 180},       {-180, -180},
      {360, 0},    {-360, 0},   {725, 5},   {45.5f, 45.5f}, {-0.25f, -0.25f},
  };
  for (Case c : cases) EXPECT_FLOAT_EQ(MathUtil::WrapAngle(c.angle), c.wrapped) << c.angle;
}

TEST(MathUtilTest, WrapAngleEndsOnHugeAndNonFiniteAngles) {
  // 360 is below the resolution of these floats: turning one turn at a time would never end.
  const float huge = 1e30f;
  const float wrapped = MathUtil::WrapAngle(huge);
  EXPECT_GE(wrapped, -180.0f);
  EXPECT_LE(wrapped, 180.0f);
  // std::fmod is exact, so taking off the whole turns beforehand must not change the result.
  EXPECT_FLOAT_EQ(wrapped, MathUtil::WrapAngle(std::fmod(huge, 360.0f)));
  EXPECT_TRUE(std::isnan(MathUtil::WrapAngle(std::numeric_limits<float>::infinity())));
  EXPECT_TRUE(std::isnan(MathUtil::WrapAngle(std::numeric_limits<float>::quiet_NaN())));
}

TEST(MathUtilTest, ApproximatelyIncludesTheBoundAndRefusesNaN) {
  EXPECT_TRUE(MathUtil::Approximately(1.0f, 1.5f, 0.5f));
  EXPECT_TRUE(MathUtil::Approximately(1.5f, 1.0f, 0.5f));
  EXPECT_FALSE(MathUtil::Approximately(1.0f, 1.5f, 0.49f));
  EXPECT_TRUE(MathUtil::Approximately(2.0f, 2.0f, 0.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The tolerance of 10 is wide, so only the NaN can cause the refusal.
  EXPECT_FALSE(MathUtil::Approximately(nan, 1.0f, 10.0f));
  EXPECT_FALSE(MathUtil::Approximately(1.0f, nan, 10.0f));
}

}  // namespace
}  // namespace game
