/*
 * Checks the conversions between Euler angles in degrees and quaternions, and the helpers for
 * angles, blending and facing. Rotations are often judged by where they take a vector, since
 * different angles can describe the same rotation.
 */
#include "platform/math/rotation.h"

#include <gtest/gtest.h>

#include "tests/platform/support/expect_near.h"

namespace platform {
namespace {

using testing::ExpectNear;

TEST(Rotation, EulerAppliesZThenXThenY) {
  // z 90 takes +x to +y; then x 90 takes +y to +z; then y 90 takes +z to +x.
  Quaternion q = EulerToQuat({90, 90, 90});
  ExpectNear(q * Vector3(1, 0, 0), Vector3(1, 0, 0));
  // Yaw 180 turns forward around to face back.
  ExpectNear(EulerToQuat({0, 180, 0}) * Vector3(0, 0, 1), Vector3(0, 0, -1));
}

TEST(Rotation, EulerRoundTripsIntoZeroTo360) {
  const Vector3 cases[] = {{10, 20, 30}, {0, 186, 0}, {-30, -45, 0}, {80, 300, 200}, {0, 0, 0}};
  for (Vector3 angles : cases) {
    SCOPED_TRACE(angles.x + angles.y + angles.z);
    Vector3 back = QuatToEuler(EulerToQuat(angles));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    Quaternion a = EulerToQuat(angles);
    Quaternion b = EulerToQuat(back);
    // An angle may come back in another form, such as -45 as 315, so the rotations are compared
    // instead. For unit quaternions the dot product is 1 or -1 when they match, as q and -q rotate
    // alike.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
  }
}

TEST(Rotation, SignedAngleFollowsTheAxis) {
  EXPECT_NEAR(SignedAngle({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), -90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-4f);
  EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(Rotation, QuatLerpClampsAndTakesTheShortWay) {
  Quaternion a = EulerToQuat({0, 10, 0});
  // The flipped sign makes the dot product with a negative, so a blend that ignores it would go
  // the long way round.
  Quaternion b = -EulerToQuat({0, 30, 0});  // same rotation, opposite sign
  ExpectNear(QuatToEuler(QuatLerp(a, b, 0.5f)), Vector3(0, 20, 0), 1e-3f);
  ExpectNear(QuatToEuler(QuatLerp(a, b, 7.0f)), Vector3(0, 30, 0), 1e-3f);
  ExpectNear(QuatToEuler(QuatLerp(a, b, -1.0f)), Vector3(0, 10, 0), 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAtTheTarget) {
  Quaternion q = LookRotation({1, 0, 0});
  ExpectNear(q * Vector3(0, 0, 1), Vector3(1, 0, 0));
  ExpectNear(q * Vector3(0, 1, 0), Vector3(0, 1, 0));
  // Opposite vectors have a zero cross product, which gives no axis to turn about, so this case
  // needs one chosen separately.
  ExpectNear(FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3(0, 0, 1), Vector3(0, 0, -1));
}

}  // namespace
}  // namespace platform
