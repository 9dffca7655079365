/*
 * Checks a panel whose anchors follow the screen's safe area, expressed as fractions of the screen
 * size. A changed area is picked up on the next frame step, and each application writes one log
 * line, so counting those lines counts the applications. In an editor run a simulated device can
 * replace the area the host reports.
 */
#include "game/ads/banner_safe_area.h"

#include <gtest/gtest.h>

#include "game/ads/editor_run.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/ui/canvas.h"

namespace game::VeltworksAds {
namespace {

using platform::GameObject;
using platform::Vector2;

class BannerSafeAreaTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  platform::LogCapture capture;

  // Both settings are static and would otherwise reach later tests.
  ~BannerSafeAreaTest() override {
    EditorRun::Override(std::nullopt);
    BannerSafeArea::Sim = BannerSafeArea::SimDevice::None;
  }

  BannerSafeArea* MakePanel() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<platform::Canvas>();
    return GameObject::CreateUI("SafePanel", canvas->GetTransform())
        ->AddComponent<BannerSafeArea>();
  }
  int AppliedLines() const {
    int count = 0;
    for (const auto& entry : capture.Entries()) {
      if (entry.message.starts_with("New safe area applied to")) ++count;
    }
    return count;
  }
};

void ExpectAnchors(const BannerSafeArea* area, Vector2 min, Vector2 max) {
  EXPECT_NEAR(area->Panel->AnchorMin().x, min.x, 1e-5f);
  EXPECT_NEAR(area->Panel->AnchorMin().y, min.y, 1e-5f);
  EXPECT_NEAR(area->Panel->AnchorMax().x, max.x, 1e-5f);
  EXPECT_NEAR(area->Panel->AnchorMax().y, max.y, 1e-5f);
}

TEST_F(BannerSafeAreaTest, FullScreenSafeAreaAppliesOnceAtCreation) {
  BannerSafeArea* area = MakePanel();
  ExpectAnchors(area, {0, 0}, {1, 1});
  EXPECT_TRUE(capture.Contains(
      "New safe area applied to SafePanel: x=0, y=0, w=1080, h=1920 on full extents w=1080, "
      "h=1920"));
  // The same area for five more frames must not add a second line.
  host.Step(5);
  EXPECT_EQ(AppliedLines(), 1);
}

TEST_F(BannerSafeAreaTest, ReappliesOnlyWhenTheSafeAreaChanges) {
  host.SetScreenSize(1080, 2340);
  host.SetSafeArea(0, 90, 1080, 2160);
  BannerSafeArea* area = MakePanel();
  // The area covers y 90 to 90 + 2160 = 2250 of 2340, so the anchors run from about 0.038 to
  // 0.962.
  ExpectAnchors(area, {0.0f, 90.0f / 2340.0f}, {1.0f, 2250.0f / 2340.0f});
  EXPECT_EQ(area->LastSafeArea, platform::Rect(0, 90, 1080, 2160));
  host.Step(3);
  EXPECT_EQ(AppliedLines(), 1);

  host.SetScreenSize(2340, 1080);  // turned to landscape
  host.SetSafeArea(90, 0, 2160, 1080);
  host.Step();
  ExpectAnchors(area, {90.0f / 2340.0f, 0.0f}, {2250.0f / 2340.0f, 1.0f});
  EXPECT_TRUE(capture.Contains("x=90, y=0, w=2160, h=1080 on full extents w=2340, h=1080"));
  host.Step(3);
  // Two in all: one at creation and one for the turn.
  EXPECT_EQ(AppliedLines(), 2);
}

TEST_F(BannerSafeAreaTest, EditorRunSimulatesTheNotchedDevice) {
  struct Case {
    bool editor;
    BannerSafeArea::SimDevice sim;
    int width;
    int height;
    platform::Rect expected;
  };
  // The simulated area is a set of fractions times the screen size, one set for portrait and one
  // for landscape: in the first case y is 0.04187192 * 2000 = 83.74. The last two cases lack
  // either the device or the editor run and fall back to the host's area.
  const Case cases[] = {
      {true,
       BannerSafeArea::SimDevice::iPhoneX,
       1000,
       2000,
       {0.0f, 0.04187192f * 2000, 1000.0f, 0.9039409f * 2000}},
      {true,
       BannerSafeArea::SimDevice::iPhoneX,
       2000,
       1000,
       {0.054187194f * 2000, 0.056f * 1000, 0.89162564f * 2000, 0.944f * 1000}},
      {true, BannerSafeArea::SimDevice::None, 1000, 2000, {0, 0, 1000, 2000}},
      {false, BannerSafeArea::SimDevice::iPhoneX, 1000, 2000, {0, 0, 1000, 2000}},
  };
  BannerSafeArea* area = MakePanel();
  for (const Case& c : cases) {
    EditorRun::Override(c.editor);
    BannerSafeArea::Sim = c.sim;
    host.SetScreenSize(c.width, c.height);
    host.SetSafeArea(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
    // Read directly, with no frame step, so only the choice of area is tested here; the step after
    // the loop checks that it reaches the anchors.
    platform::Rect r = area->GetSafeArea();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
  }
  // The last case left the editor run off, so it is turned on again.
  EditorRun::Override(true);
  BannerSafeArea::Sim = BannerSafeArea::SimDevice::iPhoneX;
  host.SetScreenSize(1000, 2000);
  host.Step();
  ExpectAnchors(area, {0.0f, 0.04187192f}, {1.0f, 0.04187192f + 0.9039409f});
}

}  // namespace
}  // namespace game::VeltworksAds
