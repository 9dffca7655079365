/*
 * Feeds scripted mouse and touch input through a headless host and compares the exact order of
 * pointer callbacks, or the graphic a raycast finds, with what is expected. Handler components
 * append "name:event" strings to one log in the fixture, so the order across several objects can
 * be checked as well. Input is queued first and takes effect when the host steps; Frame does that
 * step and returns what it logged. On the default canvas, element rectangles and pointer positions
 * use the same units.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_handlers.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// Records every pointer notification as "<object>:<event>".
class PointerRecorder : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  // The log is borrowed, not owned, and several recorders may write to the same one.
  explicit PointerRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
  void OnPointerDown(PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(PointerEventData& d) override { Add("up", d); }
  void OnPointerClick(PointerEventData& d) override { Add("click", d); }
  void OnBeginDrag(PointerEventData& d) override { Add("begindrag", d); }
  void OnDrag(PointerEventData& d) override {
    Add("drag", d);
    // Only OnDrag writes this, so it keeps the movement of the latest drag event through later
    // events such as up.
    lastDelta = d.delta;
  }
  void OnEndDrag(PointerEventData& d) override { Add("enddrag", d); }

  Vector2 lastDelta{0, 0};
  int lastPointer = 99;

 private:
  void Add(const char* what, const PointerEventData& d) {
    // Set for every kind of event, so it holds the id of the pointer behind the most recent one.
    lastPointer = d.pointerId;
    log_->push_back(GetGameObject()->Name() + ":" + what);
  }
  std::vector<std::string>* log_;
};

// Only takes clicks, like a plain tap target.
class ClickOnly : public Behaviour, public IPointerClickHandler {
 public:
  explicit ClickOnly(std::vector<std::string>* log) : log_(log) {}
  void OnPointerClick(PointerEventData&) override {
    log_->push_back(GetGameObject()->Name() + ":click");
  }

 private:
  std::vector<std::string>* log_;
};

// Takes presses and clicks but no drags, like a list item.
class Tap : public Behaviour,
            public IPointerDownHandler,
            public IPointerUpHandler,
            public IPointerClickHandler {
 public:
  explicit Tap(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }

 private:
  void Add(const char* what) { log_->push_back(GetGameObject()->Name() + ":" + what); }
  std::vector<std::string>* log_;
};

class EventSystemTest : public testing::UiFixture {
 protected:
  using Log = std::vector<std::string>;
  // Hands every recorder the fixture's single log, which keeps events of different objects in the
  // order they were sent.
  PointerRecorder* Recorder(Transform* t) {
    return t->GetGameObject()->AddComponent<PointerRecorder>(&log);
  }
  // Steps one frame and returns what it recorded.
  Log Frame() {
    // Cleared before the step, so whatever an earlier bare host.Step logged does not show up in
    // this frame's result.
    log.clear();
    host.Step();
    return log;
  }
  Log log;
};

TEST_F(EventSystemTest, TapSendsEnterDownUpClickExitInOrder) {
  Image* button = ImageAt("button", {100, 100, 200, 100});
  Recorder(button->GetTransform());
  host.PointerDown({150, 150});
  // The enter comes in the same frame as the press, ahead of it, because a finger has no hover
  // beforehand.
  EXPECT_EQ(Frame(), (Log{"button:enter", "button:down"}));
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject());
  // A pointer that is held without moving sends nothing more.
  EXPECT_EQ(Frame(), Log{});
  host.PointerUp({160, 150});
  // The release at x = 160 is still inside the button (100 to 300), so it clicks. The exit follows
  // because a lifted finger is no longer over anything.
  EXPECT_EQ(Frame(), (Log{"button:up", "button:click", "button:exit"}));
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(0));
}

// A press and its release within one frame (a quick tap during a slow frame) are one click,
// whether a finger, the mouse, or both (a touch screen's finger drives the mouse too) made it;
// each such tap is one click.
TEST_F(EventSystemTest, APressAndReleaseWithinOneFrameIsOneClick) {
  Image* button = ImageAt("button", {100, 100, 200, 100});
  Recorder(button->GetTransform());
  const Vector2 at{150, 150};
  struct Case {
    const char* source;
    std::function<void()> tap;
    Log expected;
  };
  const Case cases[] = {
      {"finger",
       [&] {
         host.TouchDown(3, at);
         host.TouchUp(3, at);
       },
       {"button:enter", "button:down", "button:up", "button:click", "button:exit"}},
      {"mouse",
       [&] {
         // A mouse comes over the button (and hovers there) before it clicks.
         host.Engine().QueueInput({InputEvent::Type::PointerMove, at});
         // The enter is logged in this step and then cleared by Frame, so the expected list starts
         // at down. The mouse goes on hovering after its release, so there is no exit either.
         host.Step();
         host.Engine().QueueInput({InputEvent::Type::PointerDown, at});
         host.Engine().QueueInput({InputEvent::Type::PointerUp, at});
       },
       {"button:down", "button:up", "button:click"}},
      {"both",
       [&] {
         // Touch and mouse report the same tap here, yet the expected list is the one for a lone
         // finger.
         host.PointerDown(at);
         host.PointerUp(at);
       },
       {"button:enter", "button:down", "button:up", "button:click", "button:exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The second round catches state left over from the first, such as a press that was never
    // released.
    for (int tap = 0; tap < 2; ++tap) {
      c.tap();
      EXPECT_EQ(Frame(), c.expected) << "tap " << tap;
      // The mouse stays over the button and hovers on: take it away for the next tap.
      host.Engine().QueueInput({InputEvent::Type::PointerMove, {900, 900}});
      // An exit sent by this move is logged outside Frame and so belongs to neither tap.
      host.Step();
    }
  }
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedObjectGivesUpButNoClick) {
  Image* button = ImageAt("button", {100, 100, 200, 100});
  Recorder(button->GetTransform());
  host.PointerDown({150, 150});
  host.Step();
  host.PointerMove({600, 600});
  // The recorder also drags, and the pointer moved far: the drag begins as it leaves.
  EXPECT_EQ(Frame(), (Log{"button:exit", "button:begindrag", "button:drag"}));
  host.PointerUp({600, 600});
  // The up goes to the object that was pressed, although the pointer is now elsewhere. No second
  // exit is sent, since that came when the pointer left.
  EXPECT_EQ(Frame(), (Log{"button:up", "button:enddrag"}));

  ClickOnly* tap =
      ImageAt("tap", {100, 300, 200, 100})->GetGameObject()->AddComponent<ClickOnly>(&log);
  host.PointerDown({150, 350});
  host.Step();
  // Still inside the element (y 300 to 400), so the pointer leaves it only with the release at
  // (600, 600). That must not count as a click.
  host.PointerMove({150, 360});
  host.Step();
  host.PointerUp({600, 600});
  EXPECT_EQ(Frame(), Log{});
  (void)tap;
}

TEST_F(EventSystemTest, HandlersAreFoundOnTheHitObjectOrItsNearestAncestor) {
  // The hit image has no handler; the click goes to the parent that has one, the down handler
  // further up takes the press, so the click (on another object) does not happen.
  RectTransform* row = Element("row", {0, 0, 1080, 400});
  row->GetGameObject()->AddComponent<ClickOnly>(&log);
  Image* icon = ImageAt("icon", {10, 10, 100, 100}, row);
  host.PointerDown({50, 50});
  host.PointerUp({50, 50});  // within one frame: a click
  EXPECT_EQ(Frame(), Log{"row:click"});
  // The same tap spread over two frames must give the same result: with no down handler above the
  // icon, the row can still be clicked.
  host.PointerDown({50, 50});
  host.Step();
  host.PointerUp({50, 50});
  EXPECT_EQ(Frame(), Log{"row:click"});

  RectTransform* panel = GetRectTransform(GameObject::CreateUI("panel", CanvasRect()));
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});
  // Keeps the world position, so (50, 50) still hits the icon and the search for handlers now runs
  // icon, row, panel.
  row->SetParent(panel, true);
  Recorder(panel);
  host.PointerDown({50, 50});
  Log pressed = Frame();
  EXPECT_EQ(pressed, (Log{"panel:enter", "panel:down"}));  // icon and row have no enter handler
  host.PointerUp({50, 50});
  // The panel took the press, but the nearest click handler above the icon is the row's. The two
  // differ, so neither object gets a click, although the panel's recorder could take one.
  EXPECT_EQ(Frame(), (Log{"panel:up", "panel:exit"}));
  (void)icon;
}

TEST_F(EventSystemTest, TheTopmostTargetWinsAndNonTargetsLetHitsThrough) {
  Image* back = ImageAt("back", {0, 0, 500, 500});
  Image* front = ImageAt("front", {0, 0, 500, 500});  // later sibling: drawn over `back`
  Recorder(back->GetTransform());
  Recorder(front->GetTransform());
  // Both images cover the point completely, so sibling order alone decides.
  EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), front);

  front->SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), back);
  front->SetRaycastTarget(true);

  // A canvas group that stops pointer hits lets them through, whatever its alpha.
  CanvasGroup* group = front->GetGameObject()->AddComponent<CanvasGroup>();
  group->SetAlpha(0.0f);
  // An alpha of zero hides the group but does not take it out of hit testing.
  EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), front);
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), back);

  // Another canvas with a higher sorting order is above this one.
  GameObject* topObject = GameObject::CreateUI("TopCanvas");
  Canvas* top = topObject->AddComponent<Canvas>();
  top->SetSortingOrder(5);
  // The test body steps no frame, so the new canvas is laid out by hand before anything on it is
  // hit.
  top->UpdateLayout();
  Image* popup = ImageAt("popup", {0, 0, 100, 100}, GetRectTransform(topObject));
  EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), popup);
  top->SetSortingOrder(-5);
  // At order -5 the popup drops below the main canvas, where the front image still lets hits
  // through, so the back image is found.
  EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), back);
  // The point lies outside the images, and a canvas by itself is not a target.
  EXPECT_EQ(EventSystem::RaycastTopmost({900, 1500}), nullptr);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndTakesThePressFromAnotherHandler) {
  RectTransform* list = Element("list", {0, 0, 1080, 1000});
  PointerRecorder* recorder = Recorder(list);
  Image* item = ImageAt("item", {0, 0, 1080, 200}, list);
  item->GetGameObject()->AddComponent<Tap>(&log);
  host.PointerDown({100, 100});
  // Each event looks for its own handler: the item has none for enter, so the list gets that,
  // while the item is the nearest one for down.
  EXPECT_EQ(Frame(), (Log{"list:enter", "item:down"}));
  host.PointerMove({105, 100});  // under the 10-pixel threshold
  EXPECT_EQ(Frame(), Log{});
  host.PointerMove({100, 130});
  // The pointer is now 30 pixels from the press. The list's drag begins, the item is released so
  // that it does not stay pressed, and then the first drag is sent.
  EXPECT_EQ(Frame(), (Log{"list:begindrag", "item:up", "list:drag"}));
  host.Step();  // no movement, no drag
  host.PointerMove({100, 150});
  EXPECT_EQ(Frame(), Log{"list:drag"});
  // The delta runs from the previous position (130 to 150), not from the press point, which would
  // give 50.
  EXPECT_EQ(recorder->lastDelta, Vector2(0, 20));
  host.PointerUp({100, 150});
  // The drag took the press: no second up and no click for the item.
  EXPECT_EQ(Frame(), (Log{"list:enddrag", "list:exit"}));
}

TEST_F(EventSystemTest, ADragOnThePressedObjectStillEndsInItsClick) {
  Image* knob = ImageAt("knob", {0, 0, 300, 300});
  Recorder(knob->GetTransform());
  host.PointerDown({100, 100});
  host.Step();
  host.PointerMove({100, 200});
  host.Step();
  host.PointerUp({100, 200});
  // Press and drag belong to the same object here, so the drag does not cancel the press. The
  // release is still inside the knob and gives up and click before the drag ends.
  EXPECT_EQ(Frame(), (Log{"knob:up", "knob:click", "knob:enddrag", "knob:exit"}));
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
  Image* left = ImageAt("left", {0, 0, 500, 500});
  Image* right = ImageAt("right", {580, 0, 500, 500});
  PointerRecorder* leftRecorder = Recorder(left->GetTransform());
  Recorder(right->GetTransform());
  host.TouchDown(1, {100, 100});
  host.TouchDown(2, {700, 100});
  // Events are grouped by pointer, in the order the fingers went down.
  EXPECT_EQ(Frame(), (Log{"left:enter", "left:down", "right:enter", "right:down"}));
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(1));
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(2));
  // An id with no touch behind it simply answers false.
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(3));
  host.TouchUp(1, {100, 100});
  EXPECT_EQ(Frame(), (Log{"left:up", "left:click", "left:exit"}));
  EXPECT_EQ(leftRecorder->lastPointer, 1);
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(1));
  // Lifting the first finger leaves the state of the second untouched.
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(2));
  host.TouchUp(2, {700, 100});
  EXPECT_EQ(Frame(), (Log{"right:up", "right:click", "right:exit"}));
}

TEST_F(EventSystemTest, TheMouseHoversWhenNoTouchIsDown) {
  Image* button = ImageAt("button", {0, 0, 200, 200});
  PointerRecorder* recorder = Recorder(button->GetTransform());
  InputEvent move;
  move.type = InputEvent::Type::PointerMove;
  move.position = {50, 50};
  // Queued as a bare pointer event with no touch alongside, so the hover has to come from the
  // mouse.
  host.Engine().QueueInput(move);
  EXPECT_EQ(Frame(), Log{"button:enter"});
  EXPECT_EQ(recorder->lastPointer, PointerEventData::kMouseId);
  // With no id given, a hovering mouse is enough to make this true.
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject());
  move.position = {500, 500};
  host.Engine().QueueInput(move);
  EXPECT_EQ(Frame(), Log{"button:exit"});
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, CameraCanvasesAreHitThroughTheirCamera) {
  GameObject* cameraObject = GameObject::Create("camera");
  // The camera stands off the origin and is turned, so a hit test that ignored its pose would miss
  // the elements.
  cameraObject->GetTransform()->SetPosition({3, 1, -10});
  cameraObject->GetTransform()->SetEulerAngles({0, 20, 0});
  Camera* camera = cameraObject->AddComponent<Camera>();
  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(4);
  Image* corner = ImageAt("corner", {0, 0, 200, 300});
  Image* middle = ImageAt("middle", {440, 860, 200, 200});
  // Lets a frame's layout place the canvas in front of the camera before the raycasts.
  host.Step();
  // The canvas fills the camera's view: screen pixels still land on the same elements.
  EXPECT_EQ(EventSystem::RaycastTopmost({100, 150}), corner);
  EXPECT_EQ(EventSystem::RaycastTopmost({540, 960}), middle);
  // The middle image ends at y = 1060, so this point falls on the empty canvas above it.
  EXPECT_EQ(EventSystem::RaycastTopmost({540, 1200}), nullptr);
  // The transform's position is its pivot, here the rectangle's lower-left corner, so it projects
  // to (440, 860) and not to the centre (540, 960). The depth equals the plane distance of 4.
  Vector3 screen = camera->WorldToScreenPoint(middle->GetTransform()->Position());
  EXPECT_NEAR(screen.x, 440, 0.05f);
  EXPECT_NEAR(screen.y, 860, 0.05f);
  EXPECT_NEAR(screen.z, 4, 1e-3f);
}

// Destroys its own object when pressed, as a close button might.
class DestroyOnDown : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  void OnPointerDown(PointerEventData&) override {
    // This component goes with its object while the event is still being sent, so nothing may use
    // its members after this call.
    World::Current()->DestroyImmediate(GetGameObject());
  }
  void OnPointerUp(PointerEventData&) override { ADD_FAILURE() << "destroyed object got up"; }
};

TEST_F(EventSystemTest, HandlersMayDestroyTheirObjectMidEvent) {
  Image* close = ImageAt("close", {0, 0, 200, 200});
  close->GetGameObject()->AddComponent<DestroyOnDown>();
  // The handle turns false once the object is gone; the raw image pointer must not be used after
  // the press.
  Handle<GameObject> object(close->GetGameObject());
  host.PointerDown({50, 50});
  host.Step();
  EXPECT_FALSE(object);
  // The pressed object no longer exists, so the release has to pass without reaching a handler.
  host.PointerUp({50, 50});
  host.Step();
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, InactiveObjectsAndDisabledHandlersGetNothing) {
  Image* button = ImageAt("button", {0, 0, 200, 200});
  PointerRecorder* recorder = Recorder(button->GetTransform());
  recorder->SetEnabled(false);
  host.PointerDown({50, 50});
  EXPECT_EQ(Frame(), Log{});
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));  // still over a UI target
  host.PointerUp({50, 50});
  // Finishes the first press, so that the second half starts with no pointer down.
  host.Step();
  // Enabled again so that the silence below can come only from the inactive object.
  recorder->SetEnabled(true);
  button->GetGameObject()->SetActive(false);
  host.PointerDown({50, 50});
  EXPECT_EQ(Frame(), Log{});
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(0));
}

}  // namespace
}  // namespace platform
