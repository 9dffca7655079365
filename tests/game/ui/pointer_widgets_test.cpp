#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/com_ui_drag_operation_control.h"
#include "game/ui/common_mark_raycast.h"
#include "game/ui/long_press_or_click_event_trigger.h"
#include "platform/host/headless_host.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PointerEventData;
using platform::Vector2;
using Log = std::vector<std::string>;

// An overlay canvas on a 1080 x 1920 screen, stepped in quarter seconds so that game-clock
// thresholds are met exactly.
class PointerWidgetTest : public ::testing::Test {
 protected:
  PointerWidgetTest() { canvas->UpdateLayout(); }

  // A raycast-target element with its bottom-left corner at (x, y), 200 x 200 pixels.
  GameObject* Element(const char* name, float x, float y) {
    GameObject* object = GameObject::CreateUI(name, platform::GetRectTransform(canvasObject));
    platform::RectTransform* rect = platform::GetRectTransform(object);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({200, 200});
    rect->SetAnchoredPosition({x, y});
    return object;
  }
  // Steps one frame and returns what it logged.
  Log Frame() {
    log.clear();
    host.Step();
    return log;
  }

  platform::HeadlessHost host{{.width = 1080, .height = 1920, .timeStep = 0.25f}};
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  platform::Canvas* canvas = canvasObject->AddComponent<platform::Canvas>();
  Log log;
};

class LongPressTest : public PointerWidgetTest {
 protected:
  LongPressTest() {
    GameObject* button = Element("button", 100, 100);
    button->AddComponent<platform::Image>();
    trigger = button->AddComponent<LongPressOrClickEventTrigger>();
    trigger->OnLongPress = [this] { log.push_back("long"); };
    trigger->OnClick = [this] { log.push_back("click"); };
    trigger->OnPointDown = [this] { log.push_back("down"); };
    trigger->OnPointUp = [this] { log.push_back("up"); };
  }
  // Presses on the button and holds for `frames` more frames (a second is four frames).
  void PressAndHold(int frames) {
    host.PointerDown({150, 150});
    EXPECT_EQ(Frame(), Log{"down"});
    host.Step(frames);
  }

  LongPressOrClickEventTrigger* trigger = nullptr;
};

TEST_F(LongPressTest, AShortPressClicks) {
  PressAndHold(2);
  host.PointerUp({150, 150});
  EXPECT_EQ(Frame(), (Log{"up", "click"}));
}

TEST_F(LongPressTest, LongPressIsRaisedOnTheThirdFrameFromTheOnePastTheThresholdAndOnlyOnce) {
  // Exactly the threshold (1 s after the down) is not long yet.
  PressAndHold(4);
  EXPECT_FALSE(trigger->LongPressTriggered());
  EXPECT_EQ(Frame(), Log{});
  EXPECT_TRUE(trigger->LongPressTriggered());
  EXPECT_EQ(Frame(), Log{});
  EXPECT_EQ(Frame(), Log{"long"});
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Frame(), Log{});
  // The long press swallows the click of its release.
  host.PointerUp({150, 150});
  EXPECT_EQ(Frame(), Log{"up"});
  // The next press starts afresh.
  PressAndHold(1);
  host.PointerUp({150, 150});
  EXPECT_EQ(Frame(), (Log{"up", "click"}));
}

// A release in the two frames after the threshold (before the long press is due) cancels the
// long press, and the press ends as a click: exactly one of the two. Leaving the element then
// cancels both, as leaving does for any press.
TEST_F(LongPressTest, ReleasingInTheTwoFramesAfterTheThresholdClicksLeavingDoesNothing) {
  struct Case {
    int framesPastThreshold;  // 1: the frame that passed it; 2: the one after
    bool leave;
    Log atRelease;
  };
  const Case cases[] = {
      {1, false, {"up", "click"}},
      {2, false, {"up", "click"}},
      {1, true, {}},
      {2, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesPastThreshold << (c.leave ? " leave" : " release"));
    PressAndHold(4 + c.framesPastThreshold);
    EXPECT_TRUE(trigger->LongPressTriggered());
    if (c.leave)
      host.PointerMove({900, 1500});
    else
      host.PointerUp({150, 150});
    EXPECT_EQ(Frame(), c.atRelease);
    EXPECT_FALSE(trigger->IsPointerDown());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(), Log{});
    if (c.leave) {
      host.PointerUp({900, 1500});
      EXPECT_EQ(Frame(), Log{"up"});
    }
  }
}

TEST_F(LongPressTest, DisablingForgetsThePress) {
  PressAndHold(2);
  trigger->SetEnabled(false);
  trigger->SetEnabled(true);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Frame(), Log{});
  EXPECT_FALSE(trigger->IsPointerDown());
}

class DragRelayTest : public PointerWidgetTest {
 protected:
  DragRelayTest() {
    GameObject* pad = Element("pad", 100, 100);
    pad->AddComponent<platform::Image>();
    relay = pad->AddComponent<ComUiDragOperationControl>();
    relay->DragEvent = [this](int phase, PointerEventData& d) {
      log.push_back("drag" + std::to_string(phase) + "#" + std::to_string(d.pointerId));
    };
    relay->ClickEvent = [this](PointerEventData& d) {
      log.push_back("click#" + std::to_string(d.pointerId));
    };
    relay->PressEvent = [this](bool pressed, PointerEventData& d) {
      log.push_back(std::string(pressed ? "press" : "release") + "#" + std::to_string(d.pointerId));
    };
    relay->NoPressEvent = [this] { log.push_back("nopress"); };
  }

  ComUiDragOperationControl* relay = nullptr;
};

TEST_F(DragRelayTest, TheLastReleasedFingerRaisesNoPressOnce) {
  host.TouchDown(0, {150, 150});
  host.TouchDown(1, {250, 250});
  EXPECT_EQ(Frame(), (Log{"press#0", "press#1"}));
  EXPECT_EQ(relay->TouchNum(), 2);
  host.TouchUp(0, {150, 150});
  EXPECT_EQ(Frame(), (Log{"release#0", "click#0"}));
  EXPECT_EQ(relay->TouchNum(), 1);
  host.TouchUp(1, {250, 250});
  EXPECT_EQ(Frame(), (Log{"release#1", "nopress", "click#1"}));
  EXPECT_EQ(relay->TouchNum(), 0);
  EXPECT_EQ(Frame(), Log{});
}

TEST_F(DragRelayTest, AnUnmatchedUpKeepsTheCountAtZeroAndRaisesNoPress) {
  PointerEventData data;
  data.pointerId = 3;
  relay->OnPointerUp(data);
  EXPECT_EQ(log, (Log{"release#3", "nopress"}));
  EXPECT_EQ(relay->TouchNum(), 0);
}

TEST_F(DragRelayTest, DragPhasesFollowTheFingerWithItsRecord) {
  host.TouchDown(4, {150, 150});
  EXPECT_EQ(Frame(), Log{"press#4"});
  host.TouchMove(4, {190, 150});
  EXPECT_EQ(Frame(), (Log{"drag0#4", "drag1#4"}));
  host.TouchMove(4, {210, 160});
  EXPECT_EQ(Frame(), Log{"drag1#4"});
  host.TouchUp(4, {210, 160});
  EXPECT_EQ(Frame(), (Log{"release#4", "nopress", "click#4", "drag2#4"}));
}

TEST_F(DragRelayTest, DisablingForgetsTheHeldFingers) {
  host.TouchDown(0, {150, 150});
  host.Step();
  relay->SetEnabled(false);
  EXPECT_EQ(relay->TouchNum(), 0);
}

TEST_F(DragRelayTest, AHandlerThatDestroysTheElementAtOnceEndsTheRelay) {
  relay->PressEvent = [this](bool, PointerEventData&) {
    host.Engine().GetWorld().DestroyImmediate(relay->GetGameObject());
  };
  PointerEventData data;
  relay->OnPointerDown(data);
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerWidgetTest, AMarkRaycastDrawsNothingYetTakesTouchesFromWhatIsBehindIt) {
  GameObject* behind = Element("behind", 100, 100);
  behind->AddComponent<platform::Image>();
  auto* relay = behind->AddComponent<ComUiDragOperationControl>();
  int presses = 0;
  relay->PressEvent = [&](bool, PointerEventData&) { ++presses; };
  GameObject* mark = Element("mark", 150, 150);
  auto* raycast = mark->AddComponent<CommonMarkRaycast>();
  EXPECT_EQ(raycast->Geometry().VertexCount(), 0);

  // Over the mark: the touch stops there.
  host.TouchDown(0, {200, 200});
  host.Step();
  EXPECT_EQ(platform::EventSystem::RaycastTopmost({200, 200}), raycast);
  EXPECT_TRUE(platform::EventSystem::Current().IsPointerOverGameObject(0));
  host.TouchUp(0, {200, 200});
  host.Step();
  EXPECT_EQ(presses, 0);
  // Beside it, the element behind is reached.
  host.TouchDown(0, {120, 120});
  host.Step();
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace game
