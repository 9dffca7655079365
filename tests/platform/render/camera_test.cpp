/*
 * Checks that a camera's matrices, its conversions between world, screen and viewport points, and
 * its rays all agree with one another. The fixture puts a tagged camera in a tilted, off-centre
 * pose on a portrait screen, and each test changes only the settings it is about. Expected values
 * come from glm, from the camera's transform or from simple arithmetic on the screen size. Many
 * checks go there and back, so an error in one direction shows even when no exact value is written
 * down.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

// Compares each component on its own, so a failure tells which one is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The host must exist before the object is created in its scene. The screen's centre is (540,
  // 960), which later tests use.
  CameraTest() : host_({.width = 1080, .height = 1920}) {
    GameObject* object = GameObject::Create("Main Camera");
    camera_ = object->AddComponent<Camera>();
    camera_->SetMainTagged(true);
    // An offset and a turn about all three axes expose mistakes that a camera at the origin would
    // hide.
    object->GetTransform()->SetPosition({1, 2, -10});
    object->GetTransform()->SetEulerAngles({10, 20, 5});
  }
  HeadlessHost host_;
  Camera* camera_;
};

TEST_F(CameraTest, MatricesFollowTheEngineConventions) {
  // The fixture sets no lens values, so this also fixes the defaults: a 60 degree vertical field
  // of view and planes at 0.3 and 1000.
  const Matrix4x4 expectedProjection =
      glm::perspective(60.0f * kDeg2Rad, 1080.0f / 1920.0f, 0.3f, 1000.0f);
  const Matrix4x4 projection = camera_->ProjectionMatrix();
  for (int c = 0; c < 4; ++c) {
    // glm matrices are indexed by column first, then row.
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(projection[c][r], expectedProjection[c][r], 1e-6f);
  }
  // Transforms look along +z while view space looks along -z, so z is flipped after the move into
  // local space.
  const Matrix4x4 expectedView = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) *
                                 camera_->GetTransform()->WorldToLocalMatrix();
  EXPECT_EQ(camera_->WorldToCameraMatrix(), expectedView);
  // A point ahead of the camera has negative view z and clip w equal to its depth.
  const Vector3 ahead =
      camera_->GetTransform()->Position() + camera_->GetTransform()->Forward() * 5.0f;
  const Vector4 clip =
      camera_->ProjectionMatrix() * camera_->WorldToCameraMatrix() * Vector4(ahead, 1);
  EXPECT_NEAR(clip.w, 5.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenViewportAndWorldConversionsAgree) {
  Transform* t = camera_->GetTransform();
  const Vector3 ahead = t->Position() + t->Forward() * 7.0f;
  // A point on the axis lands in the middle of the screen, and z carries its depth in world units.
  ExpectNear(camera_->WorldToScreenPoint(ahead), Vector3(540, 960, 7));
  ExpectNear(camera_->WorldToViewportPoint(ahead), Vector3(0.5f, 0.5f, 7));
  // Above the axis goes up the screen, right goes right.
  EXPECT_GT(camera_->WorldToScreenPoint(ahead + t->Up()).y, 960.0f);
  EXPECT_GT(camera_->WorldToScreenPoint(ahead + t->Right()).x, 540.0f);
  // Two opposite corners and a point between them, at different depths that are all beyond the
  // near plane.
  for (Vector3 screen : {Vector3(0, 0, 2), Vector3(1080, 1920, 3), Vector3(100, 1500, 0.5f)}) {
    const Vector3 world = camera_->ScreenToWorldPoint(screen);
    // Neighbouring floats near 1920 are about 1.2e-4 apart, so the default tolerance would be too
    // tight for pixels.
    ExpectNear(camera_->WorldToScreenPoint(world), screen, 2e-3f);
  }
  // 0.25 * 1080 = 270 and 0.5 * 1920 = 960, while the depth passes through unchanged.
  ExpectNear(camera_->ViewportToScreenPoint({0.25f, 0.5f, 1}), Vector3(270, 960, 1));
  ExpectNear(camera_->ScreenToViewportPoint({270, 960, 1}), Vector3(0.25f, 0.5f, 1));
  // The top edge of the view is half the field of view above the axis.
  const Vector3 top = camera_->ViewportToWorldPoint({0.5f, 1.0f, 1.0f});
  const Vector3 local = t->InverseTransformPoint(top);
  // Dividing by the depth leaves the slope of the view's top edge, which is tan(30 degrees).
  EXPECT_NEAR(local.y / local.z, std::tan(30.0f * kDeg2Rad), 1e-4f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
  const Ray ray = camera_->ScreenPointToRay({200, 300});
  EXPECT_NEAR(camera_->WorldToScreenPoint(ray.origin).z, 0.3f, 1e-4f);
  // Any point along the ray must project back to the pixel it was made from.
  const Vector3 screen = camera_->WorldToScreenPoint(ray.GetPoint(50));
  EXPECT_NEAR(screen.x, 200, 1e-2f);
  EXPECT_NEAR(screen.y, 300, 1e-2f);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
}

// The screen fit zooms and shifts the picture about the same camera: the axis lands where the
// shift puts it, distances from it shrink by the zoom, and every conversion and ray agrees with
// the fitted projection, perspective or orthographic. A zoom of zero or below is refused.
TEST_F(CameraTest, TheScreenFitZoomsAndShiftsEveryConversion) {
  Transform* t = camera_->GetTransform();
  const Vector3 ahead = t->Position() + t->Forward() * 7.0f;
  // Measured before the fit is set, as the baseline for the zoom check below.
  const Vector3 plainOff = camera_->WorldToScreenPoint(ahead + t->Right());
  camera_->SetScreenFit(0.5f, {0.25f, -0.5f});
  // ndc (0, 0) -> (0.25, -0.5): pixels (540 + 0.25 * 540, 960 - 0.5 * 960).
  ExpectNear(camera_->WorldToScreenPoint(ahead), Vector3(675, 480, 7), 1e-2f);
  // With a zoom of 0.5, the offset from the shifted axis is half the plain one.
  EXPECT_NEAR(camera_->WorldToScreenPoint(ahead + t->Right()).x - 675.0f,
              0.5f * (plainOff.x - 540.0f), 1e-2f);
  // The fit stays set while the projection changes, so both kinds have to apply it.
  for (bool orthographic : {false, true}) {
    camera_->SetOrthographic(orthographic);
    for (Vector3 screen : {Vector3(0, 0, 2), Vector3(1080, 1920, 3), Vector3(100, 1500, 0.5f)}) {
      ExpectNear(camera_->WorldToScreenPoint(camera_->ScreenToWorldPoint(screen)), screen, 2e-3f);
    }
    const Ray ray = camera_->ScreenPointToRay({200, 300});
    const Vector3 screen = camera_->WorldToScreenPoint(ray.GetPoint(50));
    EXPECT_NEAR(screen.x, 200, 1e-2f);
    EXPECT_NEAR(screen.y, 300, 1e-2f);
  }
  LogCapture log;
  camera_->SetScreenFit(0.0f, {0, 0});
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // The refused zoom leaves the earlier fit's 0.5 in place.
  EXPECT_EQ(camera_->ScreenFitZoom(), 0.5f);
}

TEST_F(CameraTest, OrthographicCamerasMapTheSizeToTheHalfHeight) {
  camera_->SetOrthographic(true);
  camera_->SetOrthographicSize(2);
  // Looking straight along +z, world y maps directly to screen height, and the plane z = 0 is 10
  // units away.
  camera_->GetTransform()->SetEulerAngles({0, 0, 0});
  camera_->GetTransform()->SetPosition({0, 0, -10});
  // Size 2 is half the view's height, so y = 2 lies on the top edge.
  ExpectNear(camera_->WorldToViewportPoint({0, 2, 0}), Vector3(0.5f, 1.0f, 10));
  ExpectNear(camera_->ScreenToWorldPoint({540, 1920, 10}), Vector3(0, 2, 0));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMain) {
  EXPECT_EQ(Camera::Main(), camera_);
  GameObject* other = GameObject::Create("Other");
  Camera* second = other->AddComponent<Camera>();
  second->SetMainTagged(true);
  // Both cameras are enabled and tagged here, and the earlier one wins.
  EXPECT_EQ(Camera::Main(), camera_);
  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  // Deactivating the object rules its camera out just as disabling the component does.
  other->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, SizeComesFromTheTargetOrTheScreenAndTheViewportRect) {
  host_.SetScreenSize(1125, 2436);
  EXPECT_EQ(camera_->PixelWidth(), 1125);
  camera_->SetViewportRect(Rect(0, 0, 0.5f, 1));
  // Half of 1125 is 562.5. The pixel width drops the fraction, but the aspect below keeps it.
  EXPECT_EQ(camera_->PixelWidth(), 562);
  EXPECT_NEAR(camera_->Aspect(), 562.5f / 2436.0f, 1e-6f);
  auto target = RenderTexture::Create(200, 100);
  camera_->SetTargetTexture(target.get());
  // Back to the full rect, since the half width would make the aspect 1 instead of 200 / 100 = 2.
  camera_->SetViewportRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(camera_->PixelHeight(), 100);
  EXPECT_FLOAT_EQ(camera_->Aspect(), 2.0f);
}

}  // namespace
}  // namespace platform
