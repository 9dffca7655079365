/*
 * Drives a popup's show and hide animation on the headless host and checks its two canvas groups
 * at chosen moments. Showing or hiding first stops both groups from blocking raycasts, then tweens
 * the body's scale and both alphas, and after a fixed delay turns blocking back on and runs the
 * caller's callback. The tests step to just before and just after those moments, so the step
 * lengths depend on the durations in the component.
 */
#include "game/steps/popup_anim.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"

namespace game {
namespace {

using platform::CanvasGroup;
using platform::GameObject;

// A popup with the two children a scene gives it; the component wakes after they exist.
class PopupAnimTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  GameObject* popup = GameObject::CreateUI("popup");
  CanvasGroup* body =
      GameObject::CreateUI("UIRoot", popup->GetTransform())->AddComponent<CanvasGroup>();
  CanvasGroup* backdrop =
      GameObject::CreateUI("UnAnimRoot", popup->GetTransform())->AddComponent<CanvasGroup>();
  // Must stay declared after the two groups: members initialise in declaration order, and the
  // component looks its children up by name as it is added.
  PopupAnim* anim = popup->AddComponent<PopupAnim>();
  int overCalls = 0;

  // The time scale is global, so a test that slows it would otherwise slow the tests after it.
  ~PopupAnimTest() override { platform::Time::SetTimeScale(1.0f); }

  std::function<void()> Counter() {
    return [this] { ++overCalls; };
  }
  float BodyScale() const { return body->GetTransform()->LocalScale().x; }
  bool Blocking() const { return body->BlocksRaycasts() && backdrop->BlocksRaycasts(); }
  // Not the negation of Blocking(): with just one group blocking, both helpers return false.
  bool NoneBlocking() const { return !body->BlocksRaycasts() && !backdrop->BlocksRaycasts(); }
};

TEST_F(PopupAnimTest, FindsItsGroupsByChildName) {
  EXPECT_EQ(anim->ScaleCanvas.Get(), body);
  EXPECT_EQ(anim->UnScaleCanvas.Get(), backdrop);
}

TEST_F(PopupAnimTest, ShowAnimatesOnRealTimeAndReportsAfterScaledTime) {
  // At half speed the 0.35 s scaled delay takes 0.7 s of real time while the tweens keep their
  // pace, which separates the two clocks.
  platform::Time::SetTimeScale(0.5f);
  anim->ShowUis(Counter());
  EXPECT_TRUE(NoneBlocking());
  EXPECT_FLOAT_EQ(BodyScale(), 0.0f);
  EXPECT_FLOAT_EQ(body->Alpha(), 0.0f);

  host.StepSeconds(0.1);  // half of the fade in real time
  EXPECT_GT(body->Alpha(), 0.0f);
  EXPECT_LT(body->Alpha(), 0.5f);  // InQuad lags behind linear
  host.StepSeconds(0.27);          // 0.37 s real: the tweens are done, the scaled delay is not
  EXPECT_FLOAT_EQ(BodyScale(), 1.0f);
  EXPECT_FLOAT_EQ(body->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(backdrop->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(backdrop->GetTransform()->LocalScale().x, 1.0f);  // only fades
  EXPECT_EQ(overCalls, 0);
  EXPECT_TRUE(NoneBlocking());

  host.StepSeconds(0.3);  // 0.67 s real, 0.335 s scaled
  EXPECT_EQ(overCalls, 0);
  host.StepSeconds(0.05);  // past 0.35 s scaled
  EXPECT_EQ(overCalls, 1);
  EXPECT_TRUE(Blocking());
}

TEST_F(PopupAnimTest, ShowReachesTheConfiguredScale) {
  anim->toScale = {2.0f, 2.0f, 1.0f};
  anim->ShowUis();
  host.StepSeconds(0.2);
  EXPECT_GT(BodyScale(), 2.0f);  // OutBack overshoots on the way
  host.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(BodyScale(), 2.0f);
  EXPECT_TRUE(Blocking());
}

TEST_F(PopupAnimTest, HideScalesOverTheFadeTimeAndStillWaitsForTheLongerOne) {
  anim->ShowUis();
  host.StepSeconds(0.4);
  anim->HideUI(Counter());
  EXPECT_TRUE(NoneBlocking());
  // Just past the 0.2 s fade; the callback is due at 0.35 s, which the next step passes at 0.37 s.
  host.StepSeconds(0.21);
  EXPECT_FLOAT_EQ(BodyScale(), 0.0f);
  EXPECT_FLOAT_EQ(body->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(backdrop->Alpha(), 0.0f);
  EXPECT_EQ(overCalls, 0);
  host.StepSeconds(0.16);
  EXPECT_EQ(overCalls, 1);
  EXPECT_TRUE(Blocking());
  // HideUI deactivates neither the popup nor its body.
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_TRUE(body->GetGameObject()->ActiveSelf());
}

TEST_F(PopupAnimTest, WithBothEffectsOffHideOnlyWaits) {
  anim->useAlphaEffect = false;
  anim->useScaleEffect = false;
  anim->HideUI(Counter());
  host.StepSeconds(0.33);
  EXPECT_EQ(overCalls, 0);
  EXPECT_TRUE(NoneBlocking());
  EXPECT_FLOAT_EQ(BodyScale(), 1.0f);
  EXPECT_FLOAT_EQ(body->Alpha(), 1.0f);
  host.StepSeconds(0.04);
  EXPECT_EQ(overCalls, 1);
  EXPECT_TRUE(Blocking());
  anim->HideUI();  // an empty callback is fine
  host.StepSeconds(0.4);
  EXPECT_EQ(overCalls, 1);
}

TEST(PopupAnimSetup, MissingChildrenAreReportedAndTolerated) {
  platform::HeadlessHost host;
  // Has to exist before AddComponent, which is when the errors are logged.
  platform::LogCapture capture;
  GameObject* popup = GameObject::CreateUI("bare popup");
  GameObject::CreateUI("UIRoot", popup->GetTransform());  // no group on it
  auto* anim = popup->AddComponent<PopupAnim>();
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "[UIRoot] of [bare popup]"));
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "[UnAnimRoot] of [bare popup]"));
  int calls = 0;
  anim->ShowUis([&] { ++calls; });
  // Hiding straight after showing does not cancel the first callback, so both run.
  anim->HideUI([&] { ++calls; });
  host.StepSeconds(0.4);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace game
