#include "game/ui/screen_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using platform::Rect;
using platform::Vector2;

// The HUD's units: the shorter side holds 1080 units unless the longer would hold under 1440.
TEST(ScreenFitTest, HudScaleFollowsTheShorterSideAndShrinksOnNearSquareScreens) {
  struct Case {
    Rect safe;
    float scale;
  } cases[] = {{{0, 0, 1080, 1920}, 1.0f},
               {{0, 0, 540, 960}, 0.5f},
               {{0, 0, 960, 540}, 0.5f},
               {{0, 0, 1080, 1080}, 0.75f},
               {{0, 0, 1125, 2436}, 1125.0f / 1080.0f},
               {{0, 40, 1080, 1800}, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ScreenFit::HudScale(c.safe, 1080.0f, 1440.0f), c.scale) << ToText(c.safe);
  }
}

// Each blocker is cut away on the side that keeps the most: a top band, a bottom band, a side
// column; one outside the area costs nothing.
TEST(ScreenFitTest, FreeAreaCutsEachBlockerOnItsCheapestSide) {
  const Rect screen(0, 0, 1000, 2000);
  const std::vector<Rect> blockers = {{300, 1800, 400, 200},  // top centre
                                      {0, 0, 1000, 300},      // bottom band
                                      {0, 500, 150, 800},     // left column
                                      {2000, 0, 100, 100}};   // off the area
  EXPECT_EQ(ScreenFit::FreeArea(screen, blockers), Rect(150, 300, 850, 1500));
}

// The reference frame fills the width of a taller area and the height of a wider one, centred;
// a point seen through the fit lands inside that frame.
TEST(ScreenFitTest, FrameFitShowsTheReferenceFrameWholeInTheArea) {
  const float aspect = 9.0f / 16.0f;
  struct Case {
    Rect area;
    float w, h, zoom;
    Vector2 shift;
  } cases[] = {{{0, 0, 1080, 1920}, 1080, 1920, 1.0f, {0, 0}},
               {{0, 0, 1080, 2400}, 1080, 2400, 0.8f, {0, 0}},
               {{0, 0, 960, 540}, 960, 540, 1.0f, {0, 0}},
               {{0, 100, 1080, 1920}, 1080, 2020, 1920.0f / 2020.0f, {0, 100.0f / 2020.0f}}};
  for (const Case& c : cases) {
    const ViewFit fit = ScreenFit::FrameFit(c.area, aspect, c.w, c.h);
    EXPECT_NEAR(fit.zoom, c.zoom, 1e-5f) << ToText(c.area);
    EXPECT_NEAR(fit.shift.x, c.shift.x, 1e-5f) << ToText(c.area);
    EXPECT_NEAR(fit.shift.y, c.shift.y, 1e-5f) << ToText(c.area);
  }
}

// A subject outside its room is moved in the least; one too large is also shrunk; one inside
// stays as it is.
TEST(ScreenFitTest, KeepInsideMovesAndShrinksTheSubjectIntoTheRoom) {
  const float w = 1000, h = 1000;
  const Rect room(100, 100, 800, 600);
  struct Case {
    Rect subject;
    Rect expected;
  } cases[] = {{{200, 200, 300, 300}, {200, 200, 300, 300}},
               {{50, 200, 300, 300}, {100, 200, 300, 300}},
               {{400, 600, 200, 300}, {400, 400, 200, 300}},
               {{0, 0, 1600, 300}, {100, 100, 800, 150}}};
  for (const Case& c : cases) {
    const ViewFit fit = ScreenFit::KeepInside({}, c.subject, room, w, h, 0.1f);
    const Vector2 a = ScreenFit::Apply(fit, {c.subject.x, c.subject.y}, w, h);
    const Vector2 b = ScreenFit::Apply(fit, {c.subject.XMax(), c.subject.YMax()}, w, h);
    const Rect placed(a.x, a.y, b.x - a.x, b.y - a.y);
    EXPECT_NEAR(placed.x, c.expected.x, 0.01f) << ToText(c.subject);
    EXPECT_NEAR(placed.y, c.expected.y, 0.01f) << ToText(c.subject);
    EXPECT_NEAR(placed.width, c.expected.width, 0.01f) << ToText(c.subject);
    EXPECT_NEAR(placed.height, c.expected.height, 0.01f) << ToText(c.subject);
  }
}

}  // namespace
}  // namespace game
