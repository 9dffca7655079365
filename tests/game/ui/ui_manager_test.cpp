/*
 * Drives the tool progress indicator through a headless engine. The fixture builds a tagged main
 * camera, a camera canvas, the indicator root with its fill image, and a tool. Each test then
 * makes its own manager, because what the manager picks up on waking depends on the canvas and
 * fields set before that. ShowTool starts both the following and the fill, while HideTool or a
 * raised game step ends the showing but not the fill. The tests step frames and read back the
 * root's active flag, its position and the fill amount.
 */
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "game/flow/game_action.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A main camera at the origin looking along +z, a camera canvas drawn by it holding the
// indicator, and a tool in front of the camera.
class UIManagerTest : public ::testing::Test {
 protected:
  // Stays the first member: `tool` is created by its own initializer, and initializers run in
  // declaration order, so the host already exists by then.
  platform::HeadlessHost host;
  platform::Camera* camera = nullptr;
  platform::Canvas* canvas = nullptr;
  GameObject* root = nullptr;
  platform::Image* fill = nullptr;
  GameObject* tool = GameObject::Create("knife");

  UIManagerTest() {
    camera = GameObject::Create("Main Camera")->AddComponent<platform::Camera>();
    camera->SetMainTagged(true);
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvas = canvasObject->AddComponent<platform::Canvas>();
    canvas->SetRenderMode(platform::CanvasRenderMode::ScreenSpaceCamera);
    // A waking manager takes its renderCamera from here; the overlay test clears it and expects an
    // empty one.
    canvas->SetWorldCamera(camera);
    root = GameObject::CreateUI("ProgressRoot", canvasObject->GetTransform());
    fill =
        GameObject::CreateUI("ToolProgress", root->GetTransform())->AddComponent<platform::Image>();
    fill->SetType(platform::ImageType::Filled);
    fill->SetFillAmount(0.0f);
    tool->GetTransform()->SetPosition({0.5f, -0.25f, 4.0f});
  }

  // The object is active, so the component wakes inside AddComponent, before the caller could set
  // a field on it.
  UIManager* MakeManager(const char* name = "UIManager") {
    auto* go = GameObject::Create(name);
    auto* manager = go->AddComponent<UIManager>();
    return manager;
  }
  // Fields are set before the component wakes, as a scene sets them.
  UIManager* MakeWiredManager() {
    GameObject* go = GameObject::Create("UIManager");
    // Being inactive holds back the wake until SetActive(true), when both fields are already in
    // place.
    go->SetActive(false);
    auto* manager = go->AddComponent<UIManager>();
    manager->ProgressRoot = root->GetTransform();
    manager->ToolProgress = fill;
    go->SetActive(true);
    return manager;
  }
};

TEST_F(UIManagerTest, RegistersOnceAndTakesTheCanvasCamera) {
  UIManager* first = MakeWiredManager();
  EXPECT_EQ(UIManager::Instance(), first);
  EXPECT_EQ(first->renderCamera.Get(), camera);

  // The duplicate goes during the next step. It is watched through a handle because a raw pointer
  // could not tell that the object is gone.
  UIManager* second = MakeManager("second");
  platform::Handle<UIManager> secondHandle = second;
  host.Step();
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(UIManager::Instance(), first);
  // The duplicate never subscribed: the first still hears announcements.
  first->ShowTool(tool, {});
  GameAction::GameStep.Raise(GameStep::Culling);
  EXPECT_FALSE(first->IsShowing);

  platform::DestroyImmediate(first->GetGameObject());
  EXPECT_EQ(UIManager::Instance(), nullptr);
  UIManager* next = MakeManager("next scene");
  EXPECT_EQ(UIManager::Instance(), next);
}

TEST_F(UIManagerTest, IndicatorFollowsAMovingToolAndFillsOverSixTenths) {
  UIManager* manager = MakeWiredManager();
  host.Step();
  EXPECT_FALSE(root->ActiveSelf());  // hidden at start

  const Vector3 offset{0.0f, 0.1f, 0.0f};
  manager->ShowTool(tool, offset);
  for (int frame = 0; frame < 18; ++frame) {
    // The tool moves before each step, so the indicator has to read its position within that same
    // frame; one frame of lag would be off by 0.05 in x.
    Vector3 position{0.5f - 0.05f * static_cast<float>(frame), -0.25f + 0.02f * frame, 4.0f};
    tool->GetTransform()->SetPosition(position);
    host.Step();
    ASSERT_TRUE(root->ActiveSelf());
    // The canvas is drawn by the main camera, so the screen round trip lands on the tool.
    ExpectNear(root->GetTransform()->Position(), position + offset);
  }
  EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.02f);  // 18 of 36 frames
  // 0.3 s have run already, so this passes the 0.6 s end of the fill and shows that it stops at 1.
  host.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
  EXPECT_TRUE(manager->IsShowing);  // the tool's own timer hides it, not the fill

  manager->HideTool();
  host.Step();
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(UIManagerTest, OverlayCanvasPlacesTheIndicatorAtTheScreenPoint) {
  canvas->SetRenderMode(platform::CanvasRenderMode::ScreenSpaceOverlay);
  canvas->SetWorldCamera({});
  UIManager* manager = MakeWiredManager();
  EXPECT_FALSE(manager->renderCamera);
  // On an overlay canvas the offset counts in screen pixels, 10 right and 20 up, and the depth is
  // dropped to 0.
  manager->ShowTool(tool, {10.0f, 20.0f, 0.0f});
  host.Step();
  Vector3 screen = camera->WorldToScreenPoint(tool->GetTransform()->Position());
  ExpectNear(root->GetTransform()->Position(), {screen.x + 10.0f, screen.y + 20.0f, 0.0f});
}

TEST_F(UIManagerTest, AnnouncementHidesTheIndicatorButTheFillRunsOn) {
  UIManager* manager = MakeWiredManager();
  manager->ShowTool(tool, {});
  host.Step(6);
  ASSERT_TRUE(root->ActiveSelf());
  GameAction::GameStep.Raise(GameStep::Cream);
  host.Step();
  EXPECT_FALSE(manager->IsShowing);
  EXPECT_FALSE(root->ActiveSelf());
  host.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
}

TEST_F(UIManagerTest, CancellingTheToolsTweensStopsTheFill) {
  UIManager* manager = MakeWiredManager();
  manager->ShowTool(tool, {});
  host.Step(9);
  // The fill runs as a tween whose target is the tool, so killing the tool's tweens freezes it: 9
  // of 36 frames leave it near 0.25, and the further second adds nothing.
  platform::Tweens::KillTarget(tool);
  manager->HideTool();
  float reached = fill->FillAmount();
  host.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(fill->FillAmount(), reached);
  EXPECT_LT(reached, 0.5f);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(UIManagerTest, DestroyedToolOrMissingCameraNeverCrashes) {
  UIManager* manager = MakeWiredManager();
  manager->ShowTool(tool, {});
  host.Step();
  platform::DestroyImmediate(tool);
  host.Step();
  EXPECT_FALSE(manager->IsShowing);
  EXPECT_FALSE(root->ActiveSelf());

  platform::LogCapture capture;
  GameObject* other = GameObject::Create("sponge");
  camera->SetMainTagged(false);
  manager->ShowTool(other, {});
  // Three frames without a main camera still give a single error, so the report is not repeated
  // per frame.
  host.Step(3);
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("NO main camera"));

  manager->ShowTool(nullptr, {});
  EXPECT_TRUE(capture.Contains("UIManager->ShowTool: no tool to follow"));
}

}  // namespace
}  // namespace game
