#include "game/flow/dragable_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ui/ui_manager.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using States = std::vector<int32_t>;

constexpr int kSkinLayer = 8;
constexpr float kFrame = 1.0f / 60.0f;

// A main camera 10 units behind the origin looking along +z, the step UI, and a unit box tool at
// the origin, so the tool's depth plane z = 0 is the plane 10 units in front of the camera.
class DragableModelTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  platform::Camera* camera = nullptr;
  UIManager* ui = nullptr;
  GameObject* tool = nullptr;
  DragableModel* drag = nullptr;
  States states;
  Vector2 pointer{0, 0};

  DragableModelTest() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->GetTransform()->SetPosition({0, 0, -10});
    camera = eye->AddComponent<platform::Camera>();
    camera->SetMainTagged(true);
    ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
    tool = GameObject::Create("pencil");
    tool->AddComponent<platform::BoxCollider>();
    drag = tool->AddComponent<DragableModel>();
    drag->OnDrag.Subscribe([this](int32_t state) { states.push_back(state); });
    host.Step();
  }

  Vector2 ScreenOf(Vector3 world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector2 ToolOnScreen() const { return ScreenOf(tool->GetTransform()->Position()); }
  // Presses `grip` pixels away from the tool's centre and runs the press frame.
  void Press(Vector2 grip = {0, 0}) {
    pointer = ToolOnScreen() + grip;
    host.PointerDown(pointer);
    host.Step();
  }
  void MoveBy(Vector2 delta, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      pointer += delta;
      host.PointerMove(pointer);
      host.Step();
    }
  }
  void Release() {
    host.PointerUp(pointer);
    host.Step();
  }
  static void ExpectNear(Vector2 a, Vector2 b, float tolerance = 0.05f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
  }
};

TEST_F(DragableModelTest, WithoutDelayPressThenDragEveryFrameThenRelease) {
  const Vector2 grip{30, -20};
  Press(grip);
  EXPECT_EQ(states, States{0});
  EXPECT_TRUE(drag->InDrag);
  EXPECT_TRUE(drag->CanHandle);
  EXPECT_EQ(drag->offset.z, 0.0f);

  MoveBy({40, 25}, 3);
  EXPECT_EQ(states, (States{0, 1, 1, 1}));
  // The tool keeps its grip under the finger in its depth plane.
  ExpectNear(ToolOnScreen() + grip, pointer);
  EXPECT_NEAR(tool->GetTransform()->Position().z, 0.0f, 1e-5f);
  host.Step(2);  // 1 repeats while the pointer rests
  EXPECT_EQ(states, (States{0, 1, 1, 1, 1, 1}));

  Release();
  EXPECT_EQ(states, (States{0, 1, 1, 1, 1, 1, 2}));
  EXPECT_FALSE(drag->InDrag);
  EXPECT_FALSE(drag->CanHandle);
  const Vector3 rest = tool->GetTransform()->Position();
  MoveBy({100, 0}, 2);
  EXPECT_EQ(tool->GetTransform()->Position(), rest);
  EXPECT_EQ(states.size(), 7u);
}

TEST_F(DragableModelTest, DelayedToolReleasedEarlyReportsOnlyTheRelease) {
  drag->m_needDelay = true;
  drag->UIOffset = {0, 0.2f, 0};
  Press();
  EXPECT_TRUE(drag->InDrag);
  EXPECT_FALSE(drag->CanHandle);
  EXPECT_TRUE(ui->IsShowing);
  EXPECT_EQ(ui->m_target.Get(), tool);
  EXPECT_EQ(ui->m_offset, drag->UIOffset);

  MoveBy({5, 0}, 17);  // 0.3 s: the tool already follows while it waits
  ExpectNear(ToolOnScreen(), pointer);
  // A move a step started on the tool is cancelled with the timer.
  platform::Tweens::LocalMove(tool->GetTransform(), {0, -3, 0}, 5.0f);
  Release();
  EXPECT_EQ(states, States{2});
  EXPECT_FALSE(ui->IsShowing);
  EXPECT_FALSE(platform::Tweens::IsTweening(tool));
  EXPECT_FALSE(platform::Tweens::IsTweening(tool->GetTransform()));
  host.StepSeconds(1.0);
  EXPECT_FALSE(drag->CanHandle);  // the timer never ran
  EXPECT_EQ(states, States{2});
}

TEST_F(DragableModelTest, DelayedToolHeldASecondStartsReportingAfterTheHold) {
  drag->m_needDelay = true;
  Press();
  int frame = 0;
  int readyFrame = -1;
  int firstDragFrame = -1;
  for (; frame < 60; ++frame) {
    const size_t before = states.size();
    MoveBy({1, 0});
    if (readyFrame < 0 && drag->CanHandle) readyFrame = frame;
    if (firstDragFrame < 0 && states.size() > before) firstDragFrame = frame;
  }
  ASSERT_GE(readyFrame, 0);
  // The hold lasts DelayTime, give or take the frame the press came in.
  EXPECT_NEAR((readyFrame + 1) * kFrame, DragableModel::DelayTime, kFrame + 1e-4f);
  EXPECT_EQ(firstDragFrame, readyFrame + 1);
  EXPECT_FALSE(ui->IsShowing);  // the timer hid the indicator
  // No 0 at all, then 1 in every frame from the first drag frame on.
  EXPECT_EQ(states, States(static_cast<size_t>(frame - firstDragFrame), 1));
  Release();
  EXPECT_EQ(states.back(), 2);
}

TEST_F(DragableModelTest, DisabledToolIgnoresThePointerEntirely) {
  drag->Enable = false;
  const Vector3 rest = tool->GetTransform()->Position();
  Press();
  MoveBy({50, 50}, 3);
  Release();
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(tool->GetTransform()->Position(), rest);
  EXPECT_FALSE(drag->InDrag);

  // Switched off during a drag, the release changes nothing either.
  drag->Enable = true;
  Press();
  drag->Enable = false;
  MoveBy({50, 0}, 2);
  Release();
  EXPECT_EQ(states, States{0});
  EXPECT_TRUE(drag->InDrag);
}

// The snap ray runs from one unit behind the tool's plane to one unit in front of it.
TEST_F(DragableModelTest, SnapRidesTheFirstSurfaceWithinReachElseStaysInThePlane) {
  drag->m_needRepairDepth = true;
  drag->repairLayer = 1u << kSkinLayer;
  drag->repairOffset = {0, 0, -0.05f};
  struct Case {
    float front;  // z of the surface's face toward the camera
    int layer;
    float expectedZ;
  };
  const Case cases[] = {
      {0.4f, kSkinLayer, 0.35f},
      {-0.6f, kSkinLayer, -0.65f},
      {1.2f, kSkinLayer, 0.0f},  // beyond reach
      {0.4f, 0, 0.0f},           // not a snap layer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front);
    GameObject* skin = GameObject::Create("skin");
    skin->SetLayer(c.layer);
    skin->GetTransform()->SetPosition({3, 0, c.front + 0.5f});
    skin->AddComponent<platform::BoxCollider>()->SetSize({4, 4, 1});
    tool->GetTransform()->SetPosition({0, 0, 0});
    Press();
    MoveBy(ScreenOf({1.2f, 0.3f, 0}) - pointer);
    const Vector3 position = tool->GetTransform()->Position();
    EXPECT_NEAR(position.x, 1.2f, 1e-3f);
    EXPECT_NEAR(position.y, 0.3f, 1e-3f);
    EXPECT_NEAR(position.z, c.expectedZ, 1e-4f);
    Release();
    platform::DestroyImmediate(skin);
  }
}

TEST_F(DragableModelTest, ASecondPressTakesANewGrip) {
  Press({20, 10});
  MoveBy({60, 0}, 2);
  Release();
  const Vector2 grip{-35, 25};
  Press(grip);
  const Vector2 atPress = ToolOnScreen();
  MoveBy({0, -40}, 3);
  // Off the camera's axis the depth (the straight distance at the press) lies a little beyond
  // the tool's plane, so the tool lags the finger by a fraction of a pixel; the old grip would
  // be 55 pixels off.
  ExpectNear(ToolOnScreen() + grip, pointer, 1.0f);
  ExpectNear(ToolOnScreen(), atPress + Vector2(0, -120), 1.0f);
  EXPECT_EQ(states, (States{0, 1, 1, 2, 0, 1, 1, 1}));
}

}  // namespace
}  // namespace game
