// The small scene components of the probes' module: SetSortingLayer and the box-sweep Example.
#include <gtest/gtest.h>

#include "game/sculpt/example.h"
#include "game/sculpt/set_sorting_layer.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sorting_layer.h"

namespace game {
namespace {

using platform::GameObject;

TEST(SetSortingLayerTest, SetsItsOwnRendererOrTheOneGivenEachTimeItIsEnabled) {
  platform::HeadlessHost host;
  platform::SortingLayer::SetLayers({"Default", "Face", "Tools"});
  GameObject* go = GameObject::Create("brow");
  // Kept inactive until the fields are set, so that the first enabling already finds them.
  go->SetActive(false);
  auto* renderer = go->AddComponent<platform::MeshRenderer>();
  auto* setter = go->AddComponent<SetSortingLayer>();
  setter->MySortingLayer = "Face";
  setter->MySortingOrderInLayer = 3;
  go->SetActive(true);
  // MyRenderer was left unset, so the setter has filled it with the renderer of its own object.
  EXPECT_EQ(setter->MyRenderer.Get(), renderer);
  EXPECT_EQ(renderer->SortingLayerName(), "Face");
  EXPECT_EQ(renderer->SortingOrder(), 3);

  // The order is spoiled and the layer name changed while the setter is off, so both checks below
  // pass only if enabling applies the fields again.
  renderer->SetSortingOrder(0);
  setter->SetEnabled(false);
  setter->MySortingLayer = "Tools";
  setter->SetEnabled(true);
  EXPECT_EQ(renderer->SortingLayerName(), "Tools");
  EXPECT_EQ(renderer->SortingOrder(), 3);

  // A renderer set on another object is the one changed.
  auto* other = GameObject::Create("other")->AddComponent<platform::MeshRenderer>();
  setter->MyRenderer = other;
  // Called directly, without another enabling; the renderer given above must not be replaced by
  // the object's own.
  setter->SetLayer();
  EXPECT_EQ(other->SortingLayerName(), "Tools");
}

TEST(SetSortingLayerTest, NoRendererIsAnErrorNamingTheObject) {
  platform::HeadlessHost host;
  platform::LogCapture log;
  // The object is active, so adding the component enables it at once and logs the error without a
  // step. The capture has to exist before this line.
  GameObject::Create("bare")->AddComponent<SetSortingLayer>();
  EXPECT_TRUE(
      log.Contains(platform::LogLevel::Error, "SetSortingLayer->SetLayer: NO renderer on [bare]"));
}

TEST(ExampleTest, SweepsItsBoxForwardEachFixedStepAndLogsTheHit) {
  platform::HeadlessHost host{{.timeStep = 0.02f}};
  platform::LogCapture log;
  GameObject* mover = GameObject::Create("mover");
  mover->AddComponent<platform::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  auto* example = mover->AddComponent<Example>();
  GameObject* wall = GameObject::Create("wall");
  wall->GetTransform()->SetPosition({0, 0, 100});
  wall->AddComponent<platform::BoxCollider>();
  host.Step();
  EXPECT_EQ(example->m_MaxDistance, 300.0f);
  EXPECT_EQ(example->m_Speed, 20.0f);
  // An assertion that stops the test, because the next line follows the hit's collider.
  ASSERT_TRUE(example->m_HitDetect);
  EXPECT_EQ(example->m_Hit.collider->GetGameObject()->Name(), "wall");
  // The half extents are the full size, 0.5: the box stops 100 - 0.5 - 0.5 from the start.
  EXPECT_NEAR(example->m_Hit.distance, 99.0f, 1e-3f);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Hit : wall"));

  // The wall's near face is now at 399.5, out of reach of a 300 unit sweep, and the earlier hit
  // must be cleared.
  wall->GetTransform()->SetPosition({0, 0, 400});
  host.Step();
  EXPECT_FALSE(example->m_HitDetect);
  EXPECT_FALSE(example->m_Hit.collider);

  // The axes move it by m_Speed per frame along its own axes, at whatever frame time.
  host.KeyDown(platform::KeyCode::D);
  // Only one step runs with the key down, so x holds a single frame's move; a second step would
  // add to it.
  host.Step();
  const float axis = host.Engine().Input().GetAxis("Horizontal");
  EXPECT_GT(axis, 0.0f);
  // The expected move uses the axis value read back, so the test doesn't depend on the axis
  // reaching 1 in the first frame. At 1 the move would be 20 units.
  EXPECT_NEAR(mover->GetTransform()->Position().x, 20.0f * axis, 1e-4f);
}

}  // namespace
}  // namespace game
