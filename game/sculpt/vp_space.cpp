/*
 * Builds the matrix that takes world points into the screen space the brushes measure in, and
 * projects single points with it. The matrix depends on the camera and on the current screen size,
 * so one kept across a change of either is out of date.
 */
#include "game/sculpt/vp_space.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Matrix4x4;

Matrix4x4 VPSpace::ComputeWorldToVPMatrix(const platform::Camera* cam) {
  if (cam == nullptr) cam = platform::Camera::Main();
  if (cam == nullptr) {
    platform::Log::Error("VPSpace->ComputeWorldToVPMatrix: no camera given and no main camera");
    return Matrix4x4(1.0f);
  }
  platform::ScreenInfo screen;
  if (platform::Engine* engine = platform::Engine::Current()) screen = engine->Screen();
  const float reference =
      static_cast<float>(referenceScreenHeight) / static_cast<float>(referenceScreenWidth);
  const float device = static_cast<float>(screen.height) / static_cast<float>(screen.width);
  // A 1080 x 1920 screen has device = 1.778, so k = 2.1653 / 1.778 = 1.218; a 1125 x 2436 screen
  // gives 1.
  const float k = reference / device;
  const Matrix4x4 S = glm::scale(Matrix4x4(1.0f), platform::Vector3(k, 1.0f, 1.0f));
  const Matrix4x4 P = cam->ProjectionMatrix();
  const Matrix4x4 V = cam->GetTransform()->WorldToLocalMatrix();
  return S * P * V;
}

platform::Vector2 VPSpace::WorldToViewportPoint(const platform::Vector3& worldPoint,
                                                const platform::Camera* cam) {
  const Matrix4x4 VP = ComputeWorldToVPMatrix(cam);
  return FastToViewport(worldPoint, VP);
}

}  // namespace game
