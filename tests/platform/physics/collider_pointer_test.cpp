/*
 * Checks how pointer input on the host becomes pressed, dragged and released calls on the
 * behaviours of the collider under the pointer. Input is queued between steps and delivered by the
 * next Step, where a ray from the pointer picks the collider to press. That object then keeps the
 * drag until release, wherever the pointer goes. PointerLog writes each call into a shared list,
 * so the tests can compare both the order of calls and the frame they came in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/render/camera.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/world.h"

namespace platform::testing {
namespace {

struct PointerLog : Behaviour {
  explicit PointerLog(std::vector<std::string>* log) : log(log) {}
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void OnPointerPressed() override { Add("pressed"); }
  void OnPointerDragged() override { Add("dragged"); }
  void OnPointerReleased() override { Add("released"); }
  void Add(const char* what) { log->push_back(GetGameObject()->Name() + " " + what); }
  std::vector<std::string>* log;
};

// Stands in for the main camera: a ray along +z through (x / 100, y / 100) for pixel (x, y).
std::optional<Ray> StraightAhead(Vector2 pixel) {
  // Starts at z = -10, in front of the test boxes; pixel (300, 0) gives a ray through x = 3.
  return Ray({pixel.x / 100.0f, pixel.y / 100.0f, -10.0f}, {0, 0, 1});
}

class ColliderPointerTest : public PhysicsScene {
 protected:
  void SetUp() override {
    Physics::SetPointerRayProvider(StraightAhead);
    tool = Box("tool", {0, 0, 0});
    tool->GetGameObject()->AddComponent<PointerLog>(&log);
  }
  using Lines = std::vector<std::string>;
  // Clears the log before stepping, so the result holds only the calls made during these frames;
  // an empty result means nobody was told anything.
  Lines Frames(int frames) {
    log.clear();
    host.Step(frames);
    return log;
  }

  std::vector<std::string> log;
  BoxCollider* tool = nullptr;
};

TEST_F(ColliderPointerTest, PressThenDragEveryFrameThenRelease) {
  host.PointerDown({10, 10});
  EXPECT_EQ(Frames(1), Lines{"tool pressed"});
  EXPECT_EQ(Frames(3), (Lines{"tool dragged", "tool dragged", "tool dragged"}));
  host.PointerMove({900, 900});  // off the tool: the drag goes on
  EXPECT_EQ(Frames(1), Lines{"tool dragged"});
  host.PointerUp({900, 900});
  EXPECT_EQ(Frames(1), Lines{"tool released"});
  EXPECT_EQ(Frames(2), Lines{});
}

TEST_F(ColliderPointerTest, OnlyTheNearestColliderUnderThePointerIsPressed) {
  Box("behind", {0, 0, 3})->GetGameObject()->AddComponent<PointerLog>(&log);
  // Nearer to the ray's start than the tool, so it would take the press if its layer were not
  // skipped.
  GameObject* front =
      Box("ignore raycast", {0, 0, -3}, {1, 1, 1}, Physics::kIgnoreRaycastLayer)->GetGameObject();
  front->AddComponent<PointerLog>(&log);
  host.PointerDown({0, 0});
  host.PointerUp({0, 0});
  // Layer 2 lets the pointer ray through to the tool; pressed and released in one frame.
  EXPECT_EQ(Frames(1), (Lines{"tool pressed", "tool released"}));
  // With the tool disabled the ray passes on to the next collider, at z = 3.
  tool->SetEnabled(false);
  host.PointerDown({0, 0});
  EXPECT_EQ(Frames(1), Lines{"behind pressed"});
}

TEST_F(ColliderPointerTest, AnUpAndADownInOneFrameEndTheOldPressAndStartANewOne) {
  Box("other", {3, 0, 0})->GetGameObject()->AddComponent<PointerLog>(&log);
  host.PointerDown({0, 0});
  Frames(2);
  host.PointerUp({0, 0});
  // Pixel 300 is x = 3, the centre of the other box. Both events wait for the same step, and the
  // release must be reported before the new press.
  host.PointerDown({300, 0});
  EXPECT_EQ(Frames(1), (Lines{"tool released", "other pressed"}));
  EXPECT_EQ(Frames(1), Lines{"other dragged"});
}

TEST_F(ColliderPointerTest, APressOnNothingStartsNothing) {
  // Pixel 500 is x = 5, well past the tool's edge at 0.5.
  host.PointerDown({500, 0});
  EXPECT_EQ(Frames(2), Lines{});
  host.PointerMove({0, 0});  // sliding onto the tool while held does not press it
  EXPECT_EQ(Frames(1), Lines{});
  host.PointerUp({0, 0});
  EXPECT_EQ(Frames(1), Lines{});
  Physics::SetPointerRayProvider(nullptr);  // no camera
  host.PointerDown({0, 0});
  EXPECT_EQ(Frames(1), Lines{});
}

TEST_F(ColliderPointerTest, OnlyActiveEnabledBehavioursHearAndADestroyedToolEndsTheDrag) {
  // A second listener on the same object; if disabled behaviours were called, each line would
  // appear twice.
  auto* quiet = tool->GetGameObject()->AddComponent<PointerLog>(&log);
  quiet->SetEnabled(false);
  host.PointerDown({0, 0});
  EXPECT_EQ(Frames(1), Lines{"tool pressed"});
  Destroy(tool->GetGameObject());
  EXPECT_EQ(Frames(1), Lines{"tool dragged"});  // destroyed at the end of this frame
  EXPECT_EQ(Frames(1), Lines{});
  // The pressed object is gone, so this release has no one to reach and must pass quietly.
  host.PointerUp({0, 0});
  EXPECT_EQ(Frames(1), Lines{});
}

// Uses the plain scene fixture, because ColliderPointerTest replaces the ray provider and the
// default one is under test here.
TEST_F(PhysicsScene, ThePointerRayComesFromTheMainCameraByDefault) {
  std::vector<std::string> log;
  Box("tool", {0, 0, 0})->GetGameObject()->AddComponent<PointerLog>(&log);
  host.PointerDown({540, 960});  // the middle of the 1080 x 1920 screen
  host.Step(1);
  EXPECT_EQ(log, std::vector<std::string>{});  // no camera yet
  // Ends the press that found nothing, so the next PointerDown begins a new one.
  host.PointerUp({540, 960});
  host.Step(1);

  GameObject* eye = Object("camera", {0, 0, -10});
  eye->AddComponent<Camera>()->SetMainTagged(true);
  host.PointerDown({540, 960});
  host.Step(1);
  host.PointerUp({540, 960});
  host.Step(1);
  host.PointerDown({0, 0});  // a corner of the screen: beside the tool
  host.Step(1);
  // The log is not cleared between steps, so these two lines also prove that the press without a
  // camera and the one in the corner reached nobody.
  EXPECT_EQ(log, (std::vector<std::string>{"tool pressed", "tool released"}));
}

}  // namespace
}  // namespace platform::testing
