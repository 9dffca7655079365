#include "game/sculpt/vp_projector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/sculpt/vp_space.h"
#include "platform/host/headless_host.h"
#include "platform/math/random.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace game {
namespace {

using platform::Vector2;
using platform::Vector3;

// The brush's projection agrees with VPSpace's to the last bit or so, from an arbitrary camera
// and for a layer with its own pose, and puts points in the camera's plane outside any brush.
TEST(VPProjectorTest, AgreesWithTheViewportProjection) {
  platform::HeadlessHost host({.width = 1080, .height = 1920});
  platform::GameObject* object = platform::GameObject::Create("Main Camera");
  object->GetTransform()->SetPosition({0.3f, 1.6f, -0.8f});
  object->GetTransform()->SetEulerAngles({12, 170, 0});
  auto* camera = object->AddComponent<platform::Camera>();
  camera->SetMainTagged(true);
  platform::GameObject* layer = platform::GameObject::Create("layer");
  layer->GetTransform()->SetPosition({0.2f, 1.5f, -2.0f});
  layer->GetTransform()->SetEulerAngles({5, 20, -3});
  layer->GetTransform()->SetLocalScale({1.5f, 1.5f, 1.5f});

  const platform::Matrix4x4 VPL =
      VPSpace::ComputeWorldToVPMatrix(camera) * layer->GetTransform()->LocalToWorldMatrix();
  const VPProjector project(VPL);
  platform::Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    const Vector3 p(platform::Random::Range(-0.5f, 0.5f), platform::Random::Range(-0.5f, 0.5f),
                    platform::Random::Range(-0.5f, 0.5f));
    const Vector2 expected = VPSpace::FastToViewport(p, VPL);
    const Vector2 actual = project(p);
    EXPECT_NEAR(actual.x, expected.x, 3e-7f * std::fabs(expected.x) + 1e-9f) << i;
    EXPECT_NEAR(actual.y, expected.y, 3e-7f * std::fabs(expected.y) + 1e-9f) << i;
  }
  const Vector3 inPlane = layer->GetTransform()->InverseTransformPoint(
      object->GetTransform()->Position() + object->GetTransform()->Right());
  const Vector2 far = project(inPlane);
  // Non-finite, or (with rounding in the layer's pose) finite but far beyond any brush.
  EXPECT_FALSE(far.x * far.x + far.y * far.y < 1e6f);
}

}  // namespace
}  // namespace game
