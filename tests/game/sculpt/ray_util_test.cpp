/*
 * Checks the building of rays from screen, viewport and world points, the points picked on a ray
 * by one coordinate, and the casts along such rays. The plain ray arithmetic runs without a host;
 * the rest shares a fixture with one camera and one box straight ahead of it. Failures are checked
 * through both the returned value and the number of errors logged.
 */
#include "game/sculpt/ray_util.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"

namespace game {
namespace {

using platform::BoxCollider;
using platform::Camera;
using platform::GameObject;
using platform::Ray;
using platform::RaycastHit;
using platform::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RayUtilTest, WorldPointsOnTheRaysLineByOneCoordinate) {
  const Ray down({0, 10, 0}, {0, -1, 0});
  ExpectNear(RayUtil::GetWorldPosByY(down, 2), {0, 2, 0});
  // The point may lie behind the origin.
  ExpectNear(RayUtil::GetWorldPosByY(down, 12), {0, 12, 0});
  const Ray slanted({1, 2, 3}, {2, 1, -1});
  // By x = 5 the ray has gone (5 - 1) / 2 = 2 directions, giving y = 2 + 2 = 4 and z = 3 - 2 = 1.
  // For z = 4 below the factor is -1, behind the origin.
  ExpectNear(RayUtil::GetWorldPosByX(slanted, 5), {5, 4, 1});
  ExpectNear(RayUtil::GetWorldPosByZ(slanted, 4), {-1, 1, 4});
  // A ray parallel to the plane has no such point.
  const Vector3 none = RayUtil::GetWorldPosByX(down, 3);
  // One infinite or NaN coordinate is enough; which one it is stays open.
  EXPECT_FALSE(std::isfinite(none.x) && std::isfinite(none.y) && std::isfinite(none.z));
}

// A main camera 10 units behind the origin looking along +z at a box on layer 6.
class RayUtilCameraTest : public ::testing::Test {
 protected:
  // With this size the middle of the screen is pixel (500, 1000), the point the tests aim through
  // to hit the box.
  platform::HeadlessHost host{{.width = 1000, .height = 2000}};
  Camera* camera = nullptr;
  BoxCollider* box = nullptr;

  RayUtilCameraTest() {
    GameObject* eye = GameObject::Create("camera");
    eye->GetTransform()->SetPosition({0, 0, -10});
    camera = eye->AddComponent<Camera>();
    camera->SetMainTagged(true);
    GameObject* target = GameObject::Create("target");
    target->SetLayer(6);
    box = target->AddComponent<BoxCollider>();
  }
};

TEST_F(RayUtilCameraTest, RaysThroughScreenViewportAndWorldPoints) {
  Ray screen = RayUtil::GetRayByScreenPos(camera, {500, 1000, 7});
  ExpectNear(screen.direction, {0, 0, 1});
  // A screen ray starts on the near plane, and the z of 7 in the screen point doesn't shift it.
  EXPECT_NEAR(screen.origin.z, -10 + camera->NearClipPlane(), 1e-4f);
  Ray viewport = RayUtil::GetRayByViewPort(camera, {1, 0.5f, 0});
  // Viewport (1, 0.5) is pixel (1 * 1000, 0.5 * 2000), so both rays must point the same way.
  Ray rightEdge = RayUtil::GetRayByScreenPos(camera, {1000, 1000, 0});
  ExpectNear(viewport.direction, rightEdge.direction);
  EXPECT_GT(viewport.direction.x, 0.0f);
  Ray world = RayUtil::GetRayByWorldPos(camera, {3, 4, -10});
  // Unlike the screen ray, this one starts at the camera itself. The offset to the point is (3, 4,
  // 0) with length 5, hence the direction (0.6, 0.8, 0).
  ExpectNear(world.origin, {0, 0, -10});
  ExpectNear(world.direction, {0.6f, 0.8f, 0});
  // The screen form of GetWorldPosBy* works on the screen ray.
  ExpectNear(RayUtil::GetWorldPosByZ(camera, {500, 1000, 0}, 2), {0, 0, 2});
}

TEST_F(RayUtilCameraTest, CastsFindTheColliderUnderThePointWithinDistanceAndMask) {
  RaycastHit hit;
  ASSERT_TRUE(RayUtil::RaycastByScreenPos(camera, {500, 1000, 0}, hit, 100, 1u << 6));
  EXPECT_EQ(hit.collider.Get(), box);
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
  EXPECT_EQ(RayUtil::RaycastByScreenPos(camera, {500, 1000, 0}, 100, 1u << 6), box);
  EXPECT_EQ(RayUtil::RaycastByScreenPos(camera, {500, 1000, 0}, 100, 1u << 5), nullptr);
  // The front face is 9.5 units from the camera and the ray starts on the near plane, so a reach
  // of 9 falls short as long as the near distance is below 0.5.
  EXPECT_EQ(RayUtil::RaycastByScreenPos(camera, {500, 1000, 0}, 9.0f, 1u << 6), nullptr);
  EXPECT_FALSE(RayUtil::RaycastByScreenPos(camera, {0, 0, 0}, hit, 100, 1u << 6));  // a corner
  // The same hit was filled by the first cast, so this shows that a miss clears it.
  EXPECT_FALSE(hit.collider);

  EXPECT_TRUE(RayUtil::RaycastByViewPort(camera, {0.5f, 0.5f, 0}, hit));
  EXPECT_EQ(RayUtil::RaycastByViewPort(camera, {0.5f, 0.5f, 0}, 100, 1u << 6), box);
  EXPECT_TRUE(RayUtil::RaycastByWorldPos(camera, {0.2f, 0.2f, 0}, hit));
  // Toward (3, 0, 0) the ray is already at x = 2.85 when it reaches the face's depth, well past
  // the box's edge at 0.5.
  EXPECT_EQ(RayUtil::RaycastByWorldPos(camera, {3, 0, 0}, 100, 1u << 6), nullptr);
  EXPECT_EQ(RayUtil::Raycast(Ray({0, 0, 5}, {0, 0, -1}), 100, 1u << 6), box);
}

TEST_F(RayUtilCameraTest, NoCameraOrNoDirectionIsAnErrorAndFindsNothing) {
  platform::LogCapture log;
  RaycastHit hit;
  // A leftover value, so that the 0 expected below proves the failed call resets the hit.
  hit.distance = 3.0f;
  EXPECT_FALSE(RayUtil::RaycastByScreenPos(nullptr, {500, 1000, 0}, hit));
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(RayUtil::RaycastByWorldPos(nullptr, {0, 0, 0}, 100, 1u << 6), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "RayUtil->RaycastByScreenPos"));
  EXPECT_EQ(RayUtil::GetRayByViewPort(nullptr, {0.5f, 0.5f, 0}).direction, Vector3(0, 0, 0));
  // Three calls without a camera, three errors: the two casts must not log a second one for the
  // ray they couldn't build.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 3);
  // The camera's own position gives a ray with no direction, which the cast refuses.
  EXPECT_EQ(RayUtil::RaycastByWorldPos(camera, {0, 0, -10}, 100, 1u << 6), nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 4);
}

}  // namespace
}  // namespace game
