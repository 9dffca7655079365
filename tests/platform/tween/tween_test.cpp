/*
 * Checks the easing curves at fixed points, then runs tweens on a headless host and compares
 * positions, values and callback counts. The host advances 0.1 seconds per step, so a duration
 * translates directly into a number of steps. Tweens are started through static calls, progress as
 * the host steps, and write to the fixture's transform or to a captured local.
 */
#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"

namespace platform {
namespace {

TEST(Ease, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
  struct Case {
    Ease ease;
    // May lie outside 0 to 1, since the back curves overshoot: OutBack at half is 1 minus InBack's
    // value, 1 + 0.0876975.
    float atHalf;
  };
  // Values at t = 0.5 from the closed forms.
  const Case cases[] = {
      {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},   {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
      {Ease::OutExpo, 0.96875f}, {Ease::InCubic, 0.125f},     {Ease::OutSine, 0.7071068f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
    // Out of range progress is clamped.
    EXPECT_NEAR(EvaluateEase(c.ease, 2.0f), 1.0f, 1e-6f);
  }
}

class TweenTest : public ::testing::Test {
 protected:
  // Members are initialized in declaration order, so the host exists before the tool object is
  // created.
  HeadlessHost host{HostSettings{.width = 100, .height = 100, .timeStep = 0.1f, .seed = 1}};
  Transform* tool = GameObject::Create("tool")->GetTransform();
};

TEST_F(TweenTest, MoveReachesItsTargetOnTimeWithTheChosenEase) {
  bool completed = false;
  Tweens::LocalMove(tool, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
  });
  // Five steps of 0.1 s are half of the 1 s move, so a linear ease gives x = 0.5.
  host.Step(5);
  EXPECT_NEAR(tool->LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_FALSE(completed);
  host.Step(5);
  EXPECT_NEAR(tool->LocalPosition().x, 1.0f, 1e-6f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(host.Engine().Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
  Tweens::MoveX(tool, 2.0f, 0.2f).SetDelay(0.3f).SetEase(Ease::Linear);
  host.Step(1);
  tool->SetPosition({1, 0, 0});  // moved before the tween begins
  host.Step(3);                  // begins at 0.3 s, one step in
  // At 0.4 s the 0.2 s tween is half done, from 1 to 2. A start value read at creation would have
  // been 0 and given 1.0 here.
  EXPECT_NEAR(tool->Position().x, 1.5f, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesDoNot) {
  float scaled = 0.0f, unscaled = 0.0f;
  Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on unscaled time, so its 0.5 s pass in five steps even at time
  // scale zero.
  Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; })
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  Time::SetTimeScale(0.0f);
  host.Step(5);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 1.0f, 1e-6f);
}

TEST_F(TweenTest, KillByIdOrTargetWithAndWithoutCompleting) {
  int completions = 0;
  int id = Tweens::LocalMoveY(tool, 1.0f, 1.0f).OnComplete([&] { ++completions; }).Id();
  host.Step(2);
  EXPECT_EQ(Tweens::Kill(id), 1);
  // Killing without completing leaves the value wherever the last step put it.
  float stoppedAt = tool->LocalPosition().y;
  host.Step(5);
  EXPECT_EQ(tool->LocalPosition().y, stoppedAt);
  EXPECT_EQ(completions, 0);

  Tweens::LocalMoveY(tool, 3.0f, 1.0f).OnComplete([&] { ++completions; });
  Tweens::Scale(tool, 2.0f, 1.0f);
  host.Step(1);
  // Passing true jumps both tweens to their end values before removing them. The count of
  // completions becomes 1, as the scale tween has no callback.
  EXPECT_EQ(Tweens::KillTarget(tool->GetGameObject()->GetTransform(), true), 2);
  EXPECT_EQ(tool->LocalPosition().y, 3.0f);
  EXPECT_EQ(tool->LocalScale(), Vector3(2.0f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tweens::IsTweening(tool));
}

TEST_F(TweenTest, ATweenWhoseTargetDiesIsDroppedSilently) {
  int completions = 0, updates = 0;
  Tweens::LocalMove(tool, {1, 1, 1}, 1.0f).OnComplete([&] { ++completions; }).OnUpdate([&] {
    ++updates;
  });
  GameObject* probe = GameObject::Create("probe");
  float value = 0.0f;
  // A value tween writes through a callback and has no object of its own, so SetTarget ties its
  // life to the probe.
  Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetTarget(probe);
  host.Step(2);
  int updatesBefore = updates;
  DestroyImmediate(tool->GetGameObject());
  Destroy(probe);  // at the end of the next frame, which still updates the value once
  host.Step(1);
  float valueAtDeath = value;
  host.Step(20);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(value, valueAtDeath);
  // Staying below 1 shows the tween was dropped rather than completed.
  EXPECT_LT(value, 1.0f);
  EXPECT_EQ(host.Engine().Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallsFireOnceAfterTheirDelay) {
  std::vector<uint64_t> at;
  Tweens::DelayedCall(0.25f, [&] { at.push_back(Time::FrameCount()); });
  host.Step(10);
  // Frames end at 0.1, 0.2 and 0.3 s, so 0.25 s is first passed in frame 3. The single entry after
  // ten steps shows it does not repeat.
  EXPECT_EQ(at, (std::vector<uint64_t>{3}));
}

TEST_F(TweenTest, RotateTakesTheShortArc) {
  tool->SetLocalEulerAngles({0, 350, 0});
  Tweens::LocalRotate(tool, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  host.Step(5);
  // From 350 to 10 the short way is 20 degrees through 360, so halfway is 0. The long way round
  // would be at 180.
  EXPECT_NEAR(tool->LocalEulerAngles().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
