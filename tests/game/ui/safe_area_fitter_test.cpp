/*
 * Drives the safe area fitter and its child anti-fitter through real frames of a headless host and
 * checks the anchors and screen rectangles they leave behind. The fixture lays out a canvas under
 * an inset safe area; the tests then build panels on it, add the components, step the host and
 * compare. Expected anchors are safe area edges divided by the screen size, so 90 / 2340 gives
 * 0.03846154 and 2250 / 2340 gives 0.96153846. An anti-fitter is checked against the fitter above
 * it, whose fit it has to undo.
 */
#include "game/ui/safe_area_fitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ui/safe_area_binding.h"
#include "game/ui/safe_area_child_anti_fitter.h"
#include "platform/host/headless_host.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game::Veltworks {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using FitMode = SafeAreaFitter::FitMode;
using RefreshMode = SafeAreaFitter::RefreshMode;

// No side selected: the fitter still runs, but every anchor stays as authored.
constexpr FitMode kNone = static_cast<FitMode>(0);

// A phone of 1080 x 2340 with a notch and a gesture bar: 90 pixels off the top and the bottom.
class SafeAreaTest : public ::testing::Test {
 protected:
  SafeAreaTest() {
    // The area starts at y 90 and is 2160 high, so its top edge is at 2250, which leaves 90 of the
    // 2340 pixels above it.
    host.SetSafeArea(0, 90, 1080, 2160);
    canvas->UpdateLayout();
  }

  // A panel under the canvas with authored anchors; inactive until Activate() when `inactive`,
  // so a fitter's settings can be chosen before it wakes.
  RectTransform* Panel(Vector2 anchorMin = {0, 0}, Vector2 anchorMax = {1, 1},
                       platform::Transform* parent = nullptr) {
    GameObject* object = GameObject::CreateUI("Panel", parent ? parent : CanvasRect());
    RectTransform* rect = platform::GetRectTransform(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    // With no size delta and no offset the rect is exactly what its anchors span in the parent, so
    // a test can work out screen positions from the anchors alone.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
  }
  SafeAreaFitter* Fitter(RectTransform* panel, RefreshMode mode, FitMode fit) {
    // Mode and sides go in as constructor arguments, so the fitter already has them when it is
    // added to an active panel.
    return panel->GetGameObject()->AddComponent<SafeAreaFitter>(mode, fit);
  }
  RectTransform* CanvasRect() { return platform::GetRectTransform(canvasObject); }

  // The rect's corners in screen pixels (an overlay canvas is one world unit per pixel).
  static platform::Rect ScreenRect(const RectTransform* rect) {
    platform::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are the bottom-left and the top-right, so their difference is the width and
    // height.
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }

  // Members are built in this order and the fixture's constructor body uses them all: the host has
  // to exist before the canvas object, and the object before its canvas component.
  platform::HeadlessHost host{{.width = 1080, .height = 2340}};
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  platform::Canvas* canvas = canvasObject->AddComponent<platform::Canvas>();
};

void ExpectAnchors(const RectTransform* rect, Vector2 min, Vector2 max) {
  EXPECT_NEAR(rect->AnchorMin().x, min.x, 1e-6f);
  EXPECT_NEAR(rect->AnchorMin().y, min.y, 1e-6f);
  EXPECT_NEAR(rect->AnchorMax().x, max.x, 1e-6f);
  EXPECT_NEAR(rect->AnchorMax().y, max.y, 1e-6f);
}

TEST_F(SafeAreaTest, FittedSidesFollowTheSafeAreaAndTheOthersKeepTheirAuthoredAnchors) {
  struct Case {
    FitMode fit;
    Vector2 min, max;
  };
  // Authored anchors (0.1, 0.2) - (0.9, 0.8); the safe area spans y 90..2250 of 2340.
  const Case cases[] = {
      {SafeAreaFitter::FIT_MODE_ALL, {0, 0.03846154f}, {1, 0.96153846f}},
      {FitMode::Top, {0.1f, 0.2f}, {0.9f, 0.96153846f}},
      {FitMode::Bottom | FitMode::Left, {0, 0.03846154f}, {0.9f, 0.8f}},
      {FitMode::Left | FitMode::Right, {0, 0.2f}, {1, 0.8f}},
      {kNone, {0.1f, 0.2f}, {0.9f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fit));
    // A fresh panel per case, since an OnStart fitter fits once and would not pick up the next
    // case's sides.
    RectTransform* panel = Panel({0.1f, 0.2f}, {0.9f, 0.8f});
    SafeAreaFitter* fitter = Fitter(panel, RefreshMode::OnStart, c.fit);
    host.Step();
    // Holds for the case without sides too: a refresh that moves nothing still counts as done.
    EXPECT_TRUE(fitter->AlreadyRefreshed());
    ExpectAnchors(panel, c.min, c.max);
  }
}

TEST_F(SafeAreaTest, AFullyFittedPanelCoversExactlyTheSafeArea) {
  RectTransform* panel = Panel();
  Fitter(panel, RefreshMode::OnStart, SafeAreaFitter::FIT_MODE_ALL);
  host.Step();
  // The anchors 0.03846154 and 0.96153846 times 2340 give 90 and 2250, hence a height of 2160.
  const platform::Rect onScreen = ScreenRect(panel);
  EXPECT_NEAR(onScreen.x, 0, 1e-3);
  EXPECT_NEAR(onScreen.y, 90, 1e-3);
  EXPECT_NEAR(onScreen.width, 1080, 1e-3);
  EXPECT_NEAR(onScreen.height, 2160, 1e-3);
}

// Reads whether the fitter has fitted at the late per-frame point of every frame, that is after
// the frame's start hooks and before its end.
class FitProbe : public platform::Behaviour {
 public:
  // The probe writes through a plain pointer, so the vector has to outlive it.
  FitProbe(SafeAreaFitter* fitter, std::vector<bool>* seen) : fitter_(fitter), seen_(seen) {}
  void LateUpdate() override { seen_->push_back(fitter_->AlreadyRefreshed()); }

 private:
  platform::Handle<SafeAreaFitter> fitter_;
  std::vector<bool>* seen_;
};

TEST_F(SafeAreaTest, EachOneTimeMomentFitsOnceAtItsPointOfTheFirstFrames) {
  struct Case {
    RefreshMode mode;
    bool atCreation;
    std::vector<bool> lateInFrames;  // what the probe saw in frames 1 and 2
  };
  const Case cases[] = {
      {RefreshMode::OnAwake, true, {true, true}},
      {RefreshMode::OnStart, false, {true, true}},
      // The end of the first frame: after its late hooks.
      {RefreshMode::AfterStart, false, {false, true}},
      {RefreshMode::OnUpdateOnce, false, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The previous pass ended with a full-screen area, so the insets are put back before the next
    // fitter wakes.
    host.SetSafeArea(0, 90, 1080, 2160);
    RectTransform* panel = Panel();
    // Adding the fitter to an inactive object delays its waking until SetActive(true) below.
    // Without this, the OnAwake case would have its mode set after the awake moment had passed.
    panel->GetGameObject()->SetActive(false);
    SafeAreaFitter* fitter = Fitter(panel, RefreshMode::OnStart, SafeAreaFitter::FIT_MODE_ALL);
    fitter->SetRefreshMode(c.mode);
    std::vector<bool> seen;
    panel->GetGameObject()->AddComponent<FitProbe>(fitter, &seen);
    panel->GetGameObject()->SetActive(true);
    EXPECT_EQ(fitter->AlreadyRefreshed(), c.atCreation);
    host.Step(2);
    // Two frames give two readings. AfterStart reads false then true, because its fit comes after
    // the late hook of frame 1 and is first seen in frame 2.
    EXPECT_EQ(seen, c.lateInFrames);
    ExpectAnchors(panel, {0, 0.03846154f}, {1, 0.96153846f});

    // Fitted once: a later change of the safe area is not followed.
    host.SetSafeArea(0, 0, 1080, 2340);
    host.Step(2);
    EXPECT_FALSE(fitter->ShouldRefresh(SafeAreaFitter::RefreshFlag::OnUpdate));
    ExpectAnchors(panel, {0, 0.03846154f}, {1, 0.96153846f});
    // Destroys the probe along with the panel while the vector it writes to is still alive;
    // otherwise the next pass's frames would push into a vector that has gone out of scope.
    host.Engine().GetWorld().DestroyImmediate(panel->GetGameObject());
  }
}

TEST_F(SafeAreaTest, AContinuousFitterRefitsOnlyWhenTheSafeAreaOrItsSidesChange) {
  RectTransform* panel = Panel({0.1f, 0.2f}, {0.9f, 0.8f});
  SafeAreaFitter* fitter =
      Fitter(panel, RefreshMode::OnUpdateContinuously, SafeAreaFitter::FIT_MODE_ALL);
  host.Step();
  ExpectAnchors(panel, {0, 0.03846154f}, {1, 0.96153846f});

  // Frames without a change leave the panel alone, even where something else moved it.
  panel->SetAnchorMin({0.5f, 0.5f});
  host.Step(3);
  ExpectAnchors(panel, {0.5f, 0.5f}, {1, 0.96153846f});

  // Rotated to landscape, the notch on the left: refit from the authored anchors.
  host.SetScreenSize(2340, 1080);
  host.SetSafeArea(90, 0, 2160, 1080);
  host.Step();
  ExpectAnchors(panel, {0.03846154f, 0}, {0.96153846f, 1});

  // Fewer sides: the left one goes back to its authored anchor.
  fitter->SetFitMode(FitMode::Right);
  host.Step();
  ExpectAnchors(panel, {0.1f, 0.2f}, {0.96153846f, 0.8f});
}

TEST_F(SafeAreaTest, WithoutARectTransformNothingCountsAsFittedAndUpdateOnceKeepsTrying) {
  GameObject* plain = GameObject::Create("NotUi");
  auto* fitter =
      plain->AddComponent<SafeAreaFitter>(RefreshMode::OnUpdateOnce, SafeAreaFitter::FIT_MODE_ALL);
  host.Step(3);
  EXPECT_EQ(fitter->Panel(), nullptr);
  EXPECT_FALSE(fitter->RefreshSafeArea());
  EXPECT_FALSE(fitter->AlreadyRefreshed());
  // A failed refresh does not use up the single fit of this mode, so the next update is still due.
  EXPECT_TRUE(fitter->ShouldRefresh(SafeAreaFitter::RefreshFlag::OnUpdate));
}

TEST_F(SafeAreaTest, UpdateOnceRetriesEveryFrameUntilTheScreenHasASizeThenStops) {
  // Anchors are fractions of the screen size, so no fit can be worked out at 0 x 0 and the panel
  // has to keep its authored anchors.
  host.SetScreenSize(0, 0);
  RectTransform* panel = Panel();
  SafeAreaFitter* fitter = Fitter(panel, RefreshMode::OnUpdateOnce, SafeAreaFitter::FIT_MODE_ALL);
  host.Step(3);
  EXPECT_FALSE(fitter->AlreadyRefreshed());
  ExpectAnchors(panel, {0, 0}, {1, 1});

  host.SetScreenSize(1080, 2340);
  host.SetSafeArea(0, 90, 1080, 2160);
  host.Step();
  EXPECT_TRUE(fitter->AlreadyRefreshed());
  ExpectAnchors(panel, {0, 0.03846154f}, {1, 0.96153846f});

  // A fitter that was still refreshing would now move the anchors to (0, 0) and (1, 1).
  host.SetSafeArea(0, 0, 1080, 2340);
  host.Step();
  ExpectAnchors(panel, {0, 0.03846154f}, {1, 0.96153846f});
}

TEST_F(SafeAreaTest, MomentsOtherThanTheModesOwnDoNothing) {
  RectTransform* panel = Panel();
  SafeAreaFitter* fitter = Fitter(panel, RefreshMode::OnUpdateOnce, SafeAreaFitter::FIT_MODE_ALL);
  // No frame is stepped in this test, so the flags passed by hand are the only update moments the
  // fitter gets.
  fitter->Refresh(SafeAreaFitter::RefreshFlag::OnStart);
  fitter->Refresh(SafeAreaFitter::RefreshFlag::AfterStart);
  EXPECT_FALSE(fitter->AlreadyRefreshed());
  EXPECT_TRUE(fitter->MatchRefreshFlag(SafeAreaFitter::RefreshFlag::OnUpdate));
  EXPECT_FALSE(fitter->RefreshIsContinuous());
  fitter->Refresh(SafeAreaFitter::RefreshFlag::OnUpdate);
  EXPECT_TRUE(fitter->AlreadyRefreshed());
}

TEST_F(SafeAreaTest, AnAntiFitterUnderAFullyFittedPanelCoversTheWholeScreen) {
  RectTransform* panel = Panel();
  Fitter(panel, RefreshMode::OnStart, SafeAreaFitter::FIT_MODE_ALL);
  RectTransform* background = Panel({0, 0}, {1, 1}, panel);
  auto* anti = background->GetGameObject()->AddComponent<SafeAreaChildAntiFitter>();
  host.Step();
  EXPECT_EQ(anti->ParentFitter(), panel->GetGameObject()->GetComponent<SafeAreaFitter>());
  // The panel covers y 90 to 2250, so a plain stretched child would be 2160 high. To reach the
  // screen edges its anchors must go to -90 / 2160 and 1 + 90 / 2160, about -0.0417 and 1.0417.
  const platform::Rect onScreen = ScreenRect(background);
  EXPECT_NEAR(onScreen.x, 0, 1e-3);
  EXPECT_NEAR(onScreen.y, 0, 1e-3);
  EXPECT_NEAR(onScreen.width, 1080, 1e-3);
  EXPECT_NEAR(onScreen.height, 2340, 1e-3);
}

TEST_F(SafeAreaTest, OnlySidesBothAntiFittedAndFittedReachTheScreenEdge) {
  // The panel follows the safe area at the bottom only; the child asks for bottom and top.
  RectTransform* panel = Panel();
  Fitter(panel, RefreshMode::OnStart, FitMode::Bottom);
  RectTransform* child = Panel({0.25f, 0.5f}, {0.75f, 0.75f}, panel);
  auto* anti =
      child->GetGameObject()->AddComponent<SafeAreaChildAntiFitter>(FitMode::Bottom | FitMode::Top);
  host.Step();
  EXPECT_TRUE(anti->ShouldAntiFit(FitMode::Bottom));
  // The child asks for the top, as MatchAntiFitMode shows, but the panel does not fit that side,
  // so there is no inset to undo.
  EXPECT_FALSE(anti->ShouldAntiFit(FitMode::Top));
  EXPECT_TRUE(anti->MatchAntiFitMode(FitMode::Top));
  // Panel anchors (0, 90/2340) - (1, 1): the child's bottom goes down to the screen's bottom.
  const float panelMinY = 90.0f / 2340.0f;
  // The minimum is -0.03846 / 0.96154 = -0.04. The panel is 2250 pixels high, so the child's
  // bottom lies 90 pixels below the panel's, at y 0. The other three anchors keep their authored
  // values.
  ExpectAnchors(child, {0.25f, -panelMinY / (1 - panelMinY)}, {0.75f, 0.75f});
  EXPECT_NEAR(ScreenRect(child).y, 0, 1e-3);
}

TEST_F(SafeAreaTest, AnAntiFitterFollowsAContinuousFitterThroughARotation) {
  RectTransform* panel = Panel();
  Fitter(panel, RefreshMode::OnUpdateContinuously, SafeAreaFitter::FIT_MODE_ALL);
  RectTransform* background = Panel({0, 0}, {1, 1}, panel);
  background->GetGameObject()->AddComponent<SafeAreaChildAntiFitter>();
  host.Step();
  host.SetScreenSize(2340, 1080);
  host.SetSafeArea(90, 0, 2160, 1080);
  // Lays the canvas out at the rotated size before the frame in which the panel and its background
  // refit.
  canvas->UpdateLayout();
  host.Step();
  const platform::Rect onScreen = ScreenRect(background);
  EXPECT_NEAR(onScreen.x, 0, 1e-3);
  EXPECT_NEAR(onScreen.width, 2340, 1e-3);
  EXPECT_NEAR(onScreen.height, 1080, 1e-3);
}

TEST_F(SafeAreaTest, AnAntiFitterExpandsOnceAfterALateOneTimeFit) {
  for (RefreshMode mode : {RefreshMode::AfterStart, RefreshMode::OnUpdateOnce}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // With no screen size the OnUpdateOnce fit keeps failing through the first two frames and
    // succeeds after the size is set below. The AfterStart pass has its size from the start and
    // fits at the end of its first frame.
    host.SetScreenSize(mode == RefreshMode::OnUpdateOnce ? 0 : 1080,
                       mode == RefreshMode::OnUpdateOnce ? 0 : 2340);
    host.SetSafeArea(0, 90, 1080, 2160);
    RectTransform* panel = Panel();
    Fitter(panel, mode, SafeAreaFitter::FIT_MODE_ALL);
    RectTransform* background = Panel({0, 0}, {1, 1}, panel);
    background->GetGameObject()->AddComponent<SafeAreaChildAntiFitter>();
    host.Step(2);
    host.SetScreenSize(1080, 2340);
    host.SetSafeArea(0, 90, 1080, 2160);
    host.Step(2);
    // A background that missed the late fit would start at 90 and be 2160 high.
    EXPECT_NEAR(ScreenRect(background).y, 0, 1e-3);
    EXPECT_NEAR(ScreenRect(background).height, 2340, 1e-3);
  }
}

TEST_F(SafeAreaTest, AnAntiFitterWithoutAFitterAboveDoesNothing) {
  // The panel sits directly under the canvas, so the search for a fitter above it finds none.
  RectTransform* panel = Panel({0.1f, 0.2f}, {0.9f, 0.8f});
  auto* anti = panel->GetGameObject()->AddComponent<SafeAreaChildAntiFitter>();
  host.Step(2);
  EXPECT_FALSE(anti->Init());
  EXPECT_EQ(anti->ParentFitter(), nullptr);
  ExpectAnchors(panel, {0.1f, 0.2f}, {0.9f, 0.8f});
}

TEST_F(SafeAreaTest, SafeAreaInsetsAreToldFromAFullScreenArea) {
  struct Case {
    platform::Rect area;
    bool inserts;
  };
  // The second area is wider by 0.0005 in 1080, a ratio of about 0.0000005, and still counts as
  // full screen. The last two have one inset side each: 40 pixels at the top with the origin still
  // at zero, then a single pixel on the left with the right edge still at 1080.
  const Case cases[] = {
      {{0, 0, 1080, 2340}, false}, {{0, 0, 1080.0005f, 2340}, false},  // within a millionth
      {{0, 90, 1080, 2160}, true}, {{0, 0, 1080, 2300}, true},        {{1, 0, 1079, 2340}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToText(c.area));
    host.SetSafeArea(c.area.x, c.area.y, c.area.width, c.area.height);
    EXPECT_EQ(SafeAreaBinding::SafeArea(), c.area);
    EXPECT_EQ(SafeAreaBinding::IsSafeAreaInserts(), c.inserts);
  }
}

}  // namespace
}  // namespace game::Veltworks
