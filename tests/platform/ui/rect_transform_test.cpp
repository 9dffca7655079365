/*
 * Checks how a UI rectangle is derived from its parent, anchors, pivot, size delta and anchored
 * position, and how the canvas scales to the screen. The first fixture uses a bare host to show
 * that copies and templates keep their UI transforms; the later tests use a canvas of 1080 x 1920
 * reference units. Along each axis, the size is the parent's size times the anchor span, plus the
 * size delta. Many checks read results without stepping a frame, so a changed rectangle has to be
 * visible at once.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"

namespace platform {
namespace {

class RectTransformTest : public ::testing::Test {
 protected:
  // Declared first because the root object below is created during member initialization and needs
  // a running host.
  HeadlessHost host;
  GameObject* root = GameObject::CreateUI("root");
  RectTransform* rootRect = GetRectTransform(root);
};

TEST_F(RectTransformTest, UiObjectsHaveARectTransformAndCopiesKeepItWithTheirRect) {
  ASSERT_NE(rootRect, nullptr);
  // An object made without CreateUI has a plain transform, for which the lookup gives null.
  EXPECT_EQ(GetRectTransform(GameObject::Create("plain")), nullptr);
  rootRect->SetSizeDelta({400, 300});
  GameObject* child = GameObject::CreateUI("child", rootRect);
  RectTransform* childRect = GetRectTransform(child);
  childRect->SetAnchorMin({0, 0});
  childRect->SetAnchorMax({1, 0});
  childRect->SetSizeDelta({-20, 50});
  childRect->SetAnchoredPosition({0, 40});

  GameObject* copy = Instantiate(root, nullptr, false);
  RectTransform* copyChild = GetRectTransform(copy->GetTransform()->GetChild(0)->GetGameObject());
  ASSERT_NE(copyChild, nullptr);
  EXPECT_EQ(copyChild->AnchorMax(), Vector2(1, 0));
  EXPECT_EQ(copyChild->SizeDelta(), Vector2(-20, 50));
  EXPECT_EQ(copyChild->AnchoredPosition(), Vector2(0, 40));
  // The copied root must have its 400 width as well: the child spans it fully and takes off 20,
  // which gives 380.
  EXPECT_EQ(copyChild->GetRect().width, 380.0f);
}

TEST_F(RectTransformTest, TemplatesCopyUiChildrenAsUi) {
  Template tpl("point");
  // Created under the template's root, so it has to remain a UI object when the template is
  // copied.
  GameObject* body = GameObject::CreateUI("body", tpl.Root()->GetTransform());
  GetRectTransform(body)->SetSizeDelta({64, 32});
  GameObject* copy = Instantiate(&tpl, rootRect, false);
  RectTransform* copied = GetRectTransform(copy->GetTransform()->GetChild(0)->GetGameObject());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->SizeDelta(), Vector2(64, 32));
}

}  // namespace
}  // namespace platform

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "tests/platform/support/expect_near.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

using testing::ExpectNear;

class RectLayoutTest : public testing::UiFixture {};

// One placement: the five inputs that define a rectangle, then the local rectangle and the pivot
// position they must produce.
struct LayoutCase {
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expectedRect;      // local, relative to the pivot
  Vector2 expectedWorld;  // world position of the pivot (overlay: screen pixels)
};

TEST_F(RectLayoutTest, AnchorsPivotSizeAndPositionPlaceTheRectInItsParent) {
  // The canvas is 1080 x 1920 units at scale 1; the parent fills it with 40-unit margins.
  RectTransform* parent = GetRectTransform(GameObject::CreateUI("parent", CanvasRect()));
  parent->SetAnchorMin({0, 0});
  parent->SetAnchorMax({1, 1});
  parent->SetSizeDelta({-80, -80});
  // The margins leave a parent of 1000 x 1840 from (40, 40) to (1040, 1880). The centred case
  // lands at 40 + 500 and 40 + 920, which is (540, 960). The top-stretched one is 1000 - 60 = 940
  // wide, with its pivot 5 below the top at 1875.
  const LayoutCase cases[] = {
      // Centred point anchor, centred pivot.
      {{0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {-100, -50, 200, 100},
       {540, 960}},
      // Bottom-left corner, pivot at the corner, offset inward.
      {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {0, 0, 200, 100}, {50, 60}},
      // Stretched across the top with a 30-unit inset each side, pivot top-centre.
      {{0, 1}, {1, 1}, {0.5f, 1}, {-60, 150}, {0, -5}, {-470, -150, 940, 150}, {540, 1875}},
      // Stretched both ways: size follows the parent, pivot at the top-right corner.
      {{0, 0}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {-1000, -1840, 1000, 1840}, {1040, 1880}},
  };
  for (const LayoutCase& c : cases) {
    RectTransform* t = GetRectTransform(GameObject::CreateUI("element", parent));
    t->SetAnchorMin(c.anchorMin);
    t->SetAnchorMax(c.anchorMax);
    t->SetPivot(c.pivot);
    t->SetSizeDelta(c.sizeDelta);
    t->SetAnchoredPosition(c.anchoredPosition);
    // Read straight after the setters, with no frame in between.
    Rect r = t->GetRect();
    EXPECT_NEAR(r.x, c.expectedRect.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expectedRect.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expectedRect.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expectedRect.height, 1e-3f);
    ExpectNear(t->Position(), Vector3(c.expectedWorld, 0));
  }
}

TEST_F(RectLayoutTest, MovesThroughTheTransformApiBecomeTheAnchoredPosition) {
  RectTransform* t = Element("moved", {100, 100, 50, 50});
  t->SetPosition({300, 400, 0});  // as a follower widget does every frame
  host.Step();                    // a full frame with its layout passes must keep it there
  ExpectNear(t->Position(), Vector3(300, 400, 0));
  // The element is anchored to the canvas's lower-left corner at scale 1, so its offset equals the
  // world position.
  EXPECT_EQ(t->AnchoredPosition(), Vector2(300, 400));
  // Re-parenting with the world pose kept reads the offset against the new parent.
  RectTransform* other = Element("other", {200, 300, 500, 500});
  t->SetParent(other, true);
  // The new parent's corner is at (200, 300), so the same world point (300, 400) is now an offset
  // of (100, 100).
  EXPECT_EQ(t->AnchoredPosition(), Vector2(100, 100));
  ExpectNear(t->Position(), Vector3(300, 400, 0));
}

TEST_F(RectLayoutTest, ChangingAParentRectMovesStretchedChildrenAtOnce) {
  RectTransform* panel = Element("panel", {0, 0, 400, 400});
  RectTransform* bar = GetRectTransform(GameObject::CreateUI("bar", panel));
  bar->SetAnchorMin({0, 1});
  bar->SetAnchorMax({1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({0, 50});
  // The bar itself is not touched; its new place must follow from the parent's size alone.
  panel->SetSizeDelta({600, 800});
  Vector3 corners[4];
  bar->GetWorldCorners(corners);
  // The bar hangs from the top edge at 800 and is 50 high, so its lower edge is at 750. Corner 0
  // is the lower left, corner 2 the upper right.
  ExpectNear(corners[0], Vector3(0, 750, 0));
  ExpectNear(corners[2], Vector3(600, 800, 0));
  // Moves the left edge in by 10 and leaves the right edge in place, so the width is 600 - 10 =
  // 590.
  bar->SetOffsetMin({10, bar->OffsetMin().y});
  EXPECT_NEAR(bar->GetRect().width, 590.0f, 1e-3f);
  // Sets the final width, not the delta: with anchors spanning 600 units the size delta has to
  // become -300.
  bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  EXPECT_NEAR(bar->GetRect().width, 300.0f, 1e-3f);
}

// A screen size in pixels, the blend between width (0) and height (1), and the scale they must
// give.
struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

TEST_F(RectLayoutTest, CanvasScalesFromTheReferenceResolutionBlendingWidthAndHeight) {
  // With a reference of 1080 x 1920, a 2160 x 1920 screen has ratios 2 and 1. Blending them half
  // and half multiplies their square roots, about 1.414, and is not the average of 1.5.
  const ScaleCase cases[] = {
      {1080, 1920, 0.0f, 1.0f},        {540, 960, 0.0f, 0.5f},
      {1080, 2340, 0.0f, 1.0f},        {1080, 2340, 1.0f, 2340.0f / 1920.0f},
      {2160, 1920, 0.5f, 1.41421356f}, {1536, 2048, 0.0f, 1536.0f / 1080.0f},
  };
  for (const ScaleCase& c : cases) {
    host.SetScreenSize(c.width, c.height);
    canvas->SetMatchWidthOrHeight(c.match);
    // The new screen size and match value reach the canvas layout in this step.
    host.Step();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height;
    Rect r = CanvasRect()->GetRect();
    // Whatever the scale, the canvas rectangle times the scale must cover the screen exactly.
    EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.height), 1e-2f);
    Vector3 corners[4];
    CanvasRect()->GetWorldCorners(corners);
    ExpectNear(corners[0], Vector3(0, 0, 0), 1e-2f);
    ExpectNear(corners[2], Vector3(static_cast<float>(c.width), static_cast<float>(c.height), 0),
               1e-2f);
  }
  canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  canvas->SetConstantScaleFactor(2.0f);
  // Applies the new mode at once, without stepping a frame.
  canvas->UpdateLayout();
  EXPECT_EQ(canvas->ScaleFactor(), 2.0f);
}

TEST_F(RectLayoutTest, SafeAreaAnchorsFollowTheScreen) {
  // The screen-fitting pattern of the game's panels: anchors from the safe area in pixels.
  host.SetScreenSize(1080, 2340);
  // From y = 90 to 2250 on a 2340-pixel screen, which leaves 90 pixels free at both ends.
  host.SetSafeArea(0, 90, 1080, 2160);
  host.Step();
  Rect safe = Screen::SafeArea();
  RectTransform* panel = GetRectTransform(GameObject::CreateUI("panel", CanvasRect()));
  // Anchors are fractions of the parent, so the pixel edges are divided by the screen size: 90 /
  // 2340 is about 0.038.
  panel->SetAnchorMin({safe.x / Screen::Width(), safe.y / Screen::Height()});
  panel->SetAnchorMax({safe.XMax() / Screen::Width(), safe.YMax() / Screen::Height()});
  // With no extra size, the rectangle is exactly the area between its anchors.
  panel->SetSizeDelta({0, 0});
  Vector3 corners[4];
  panel->GetWorldCorners(corners);
  ExpectNear(corners[0], Vector3(0, 90, 0), 1e-2f);
  ExpectNear(corners[2], Vector3(1080, 2250, 0), 1e-2f);
}

TEST_F(RectLayoutTest, ACanvasWithoutARectTransformSaysSoAndDrawsNothing) {
  LogCapture capture;
  GameObject* plain = GameObject::Create("PlainCanvas");
  Canvas* broken = plain->AddComponent<Canvas>();
  // The error is logged as soon as the component is added, before a frame runs.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[PlainCanvas] has no RectTransform"));
  // Gives the canvas something it could draw, so the empty list below means something.
  GameObject::CreateUI("child", plain->GetTransform())->AddComponent<Image>();
  Camera* camera = GameObject::Create("camera")->AddComponent<Camera>();
  host.Step();
  std::vector<DrawItem> draws;
  broken->CollectDraws(*camera, draws);
  EXPECT_TRUE(draws.empty());
  // Still one error after a frame and a draw request: the problem is reported once, not every
  // time.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace platform
