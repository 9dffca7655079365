/*
 * Checks the projection that maps world points to the centred viewport coordinates used for
 * sculpting. The matrix is the camera's projection times its view, with x scaled by k, the
 * screen's aspect over that of a 1125 by 2436 reference. Because k comes from the current screen,
 * tests that need another size set it on the host before they build the matrix. Points then go
 * through that matrix and are divided by w, so the view's edges lie at 1 in y and at k in x.
 */
#include "game/sculpt/vp_space.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace game {
namespace {

using platform::Camera;
using platform::Matrix4x4;
using platform::Vector2;
using platform::Vector3;

class VPSpaceTest : public ::testing::Test {
 protected:
  // The host member is initialised before this body runs, so it already exists when the camera
  // object is created. The main tag is what lets a null camera argument find this camera.
  VPSpaceTest() {
    platform::GameObject* object = platform::GameObject::Create("Main Camera");
    object->GetTransform()->SetPosition({0.3f, 1.6f, -0.8f});
    object->GetTransform()->SetEulerAngles({12, 170, 0});
    camera_ = object->AddComponent<Camera>();
    camera_->SetMainTagged(true);
  }
  // A negative distance gives a point behind the camera.
  Vector3 Ahead(float distance) const {
    return camera_->GetTransform()->Position() + camera_->GetTransform()->Forward() * distance;
  }
  platform::HeadlessHost host_{{.width = 1125, .height = 2436}};
  Camera* camera_;
};

TEST_F(VPSpaceTest, TheScaleFollowsTheScreenAspectAgainstTheReference) {
  struct Case {
    int width, height;
    float k;
  };
  // For 1080 by 1920, k is 0.5625 / 0.46182, about 1.218; the taller 1080 by 2400 gives 0.45 /
  // 0.46182, about 0.9744.
  const Case cases[] = {{1125, 2436, 1.0f}, {1080, 1920, 1.2179999f}, {1080, 2400, 0.9744f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    host_.SetScreenSize(c.width, c.height);
    const Matrix4x4 PV =
        camera_->ProjectionMatrix() * camera_->GetTransform()->WorldToLocalMatrix();
    const Matrix4x4 expected = glm::scale(Matrix4x4(1.0f), Vector3(c.k, 1, 1)) * PV;
    const Matrix4x4 actual = VPSpace::ComputeWorldToVPMatrix(camera_);
    for (int col = 0; col < 4; ++col) {
      // Matrices are indexed by column, then row, so k touches row 0 alone; the other rows must
      // match exactly.
      EXPECT_FLOAT_EQ(actual[col][0], PV[col][0] * c.k);
      for (int row = 1; row < 4; ++row) EXPECT_EQ(actual[col][row], expected[col][row]);
    }
  }
  host_.SetScreenSize(1125, 2436);
  EXPECT_EQ(VPSpace::ComputeWorldToVPMatrix(camera_),
            camera_->ProjectionMatrix() * camera_->GetTransform()->WorldToLocalMatrix());
}

TEST_F(VPSpaceTest, ANullCameraMeansTheMainCamera) {
  host_.SetScreenSize(1080, 1920);
  EXPECT_EQ(VPSpace::ComputeWorldToVPMatrix(nullptr), VPSpace::ComputeWorldToVPMatrix(camera_));
  EXPECT_EQ(VPSpace::WorldToViewportPoint(Ahead(2) + Vector3(0.1f, 0, 0), nullptr),
            VPSpace::WorldToViewportPoint(Ahead(2) + Vector3(0.1f, 0, 0), camera_));
  camera_->SetMainTagged(false);
  platform::LogCapture capture;
  // With no main camera the result is the identity and one logged error.
  EXPECT_EQ(VPSpace::ComputeWorldToVPMatrix(nullptr), Matrix4x4(1.0f));
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 1);
}

TEST_F(VPSpaceTest, PointsMapToCentredCoordinatesScaledByK) {
  host_.SetScreenSize(1080, 1920);
  const Matrix4x4 VP = VPSpace::ComputeWorldToVPMatrix(camera_);
  const Vector2 centre = VPSpace::FastToViewport(Ahead(3), VP);
  EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
  // The top edge of the view is y = 1; the right edge is x = k.
  platform::Transform* t = camera_->GetTransform();
  // 30 degrees is half the vertical field of view, so at depth 3 the top edge is about 1.732 above
  // the centre.
  const float halfHeight = 3.0f * std::tan(30.0f * platform::kDeg2Rad);
  EXPECT_NEAR(VPSpace::FastToViewport(Ahead(3) + t->Up() * halfHeight, VP).y, 1.0f, 1e-4f);
  const float halfWidth = halfHeight * 1080.0f / 1920.0f;
  EXPECT_NEAR(VPSpace::FastToViewport(Ahead(3) + t->Right() * halfWidth, VP).x, 1.2179999f, 1e-4f);
  float w = 0;
  const Vector3 withDepth = VPSpace::FastToViewport(Ahead(3), VP, w);
  EXPECT_NEAR(w, -3.0f, 1e-4f);  // minus the depth
  EXPECT_NEAR(withDepth.x, 0.0f, 1e-5f);
}

TEST_F(VPSpaceTest, PointsInTheCameraPlaneAreNotFiniteAndPointsBehindAreMirrored) {
  const Matrix4x4 VP = VPSpace::ComputeWorldToVPMatrix(camera_);
  platform::Transform* t = camera_->GetTransform();
  const Vector2 inPlane = VPSpace::FastToViewport(t->Position() + t->Right(), VP);
  // The depth is zero in this plane, so the division by w has no finite result.
  EXPECT_FALSE(std::isfinite(inPlane.x));
  const Vector2 front = VPSpace::FastToViewport(Ahead(2) + t->Up() * 0.5f, VP);
  const Vector2 behind = VPSpace::FastToViewport(Ahead(-2) + t->Up() * 0.5f, VP);
  // Behind the camera w changes sign, which flips the projected point.
  EXPECT_NEAR(behind.y, -front.y, 1e-5f);
}

TEST_F(VPSpaceTest, TheRatioVectorIsFixed) {
  host_.SetScreenSize(1080, 1920);
  // The screen is 1080 by 1920 here, yet the ratio remains that of the reference.
  EXPECT_EQ(VPSpace::GetRatioVec(), Vector2(1.0f, 2436.0f / 1125.0f));
  EXPECT_FLOAT_EQ(VPSpace::GetRatioVec().y, 2.1653333f);
}

}  // namespace
}  // namespace game
