/*
 * Pins down the order of work within an engine frame and how the frame clock advances, by stepping
 * a headless host. For the order, hooks, a component, a routine, a tween, a deferred Destroy and a
 * scene load all write to one log, which is compared whole. The other tests cover time scaling,
 * StepUntil and a hook removed while its phase runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/tween/tweens.h"

namespace platform {
namespace {

// Writes each per-frame hook of its first full frame into the log.
struct PhaseProbe : Behaviour {
  std::vector<std::string>* log = nullptr;
  bool done = false;
  void Start() override { log->push_back("start"); }
  void Update() override {
    if (!done) log->push_back("update");
  }
  void LateUpdate() override {
    if (!done) log->push_back("late update");
    done = true;
  }
};

Routine RoutineProbe(std::vector<std::string>* log) {
  // Started between frames 1 and 2, the routine gets past this wait in frame 2, after Update and
  // before the tweens; the next wait holds it until after Render.
  co_await NextFrame();
  log->push_back("routine");
  co_await WaitForEndOfFrame();
  log->push_back("end of frame routine");
}

TEST(Frame, RunsItsPhasesInTheDocumentedOrder) {
  HeadlessHost host;
  Engine& engine = host.Engine();
  std::vector<std::string> log;
  auto hook = [&](FramePhase phase, const char* name) {
    // The name is copied because the parameter is gone by the time the hook runs, while log and
    // engine belong to the test body.
    engine.AddPhaseHook(phase, [&log, name, &engine] {
      if (engine.Clock().frameCount == 2) log.push_back(name);
    });
  };
  hook(FramePhase::Input, "input");
  hook(FramePhase::UiPointer, "ui pointer");
  hook(FramePhase::ColliderPointer, "collider pointer");
  hook(FramePhase::FixedStep, "fixed step");
  hook(FramePhase::Render, "render");

  GameObject* go = GameObject::Create("probe");
  host.Step(1);  // frame 1: the probe starts; hooks above only log frame 2
  log.clear();
  auto* probe = go->AddComponent<PhaseProbe>();
  probe->log = &log;
  probe->StartRoutine(RoutineProbe(&log));
  Tweens::DelayedCall(0.0f, [&] { log.push_back("tween"); });
  GameObject* doomed = GameObject::Create("doomed");
  struct DestroyProbe : Behaviour {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override { log->push_back("deferred destruction"); }
  };
  doomed->AddComponent<DestroyProbe>()->log = &log;
  // Requested before frame 2, yet OnDestroy runs late in that frame, after the end of frame
  // routines and ahead of the scene load.
  Destroy(doomed);
  engine.Scenes().Register("next", [&] { log.push_back("scene load"); });
  LoadScene("next");
  // Keep the probe through the scene load so the frame's order is all that is seen.
  go->DontDestroyOnLoad();

  host.Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "ui pointer", "collider pointer", "start",
                                           "update", "routine", "tween", "late update",
                                           "fixed step", "render", "end of frame routine",
                                           "deferred destruction", "scene load"}));
}

TEST(Frame, ScaledTimeIsCappedAndScaledWhileUnscaledTimeIsNot) {
  HeadlessHost host{HostSettings{.width = 100, .height = 100, .timeStep = 1.0f, .seed = 1}};
  host.Engine().Clock().timeScale = 0.5f;
  host.Step(2);
  const FrameClock& clock = host.Engine().Clock();
  EXPECT_FLOAT_EQ(clock.unscaledDeltaTime, 1.0f);
  // The step of 1 is capped at 1/3 before timeScale halves it to 1/6; two such frames make the
  // scaled time of 1/3 below.
  EXPECT_FLOAT_EQ(clock.deltaTime, 0.5f / 3.0f);
  EXPECT_DOUBLE_EQ(clock.unscaledTime, 2.0);
  EXPECT_NEAR(clock.scaledTime, 1.0 / 3.0, 1e-6);
  EXPECT_EQ(clock.frameCount, 2u);
}

TEST(Frame, StepUntilStopsWhenTheConditionHolds) {
  HeadlessHost host;
  EXPECT_TRUE(host.StepUntil([&] { return host.Engine().Clock().frameCount == 7; }, 100));
  EXPECT_EQ(host.Engine().Clock().frameCount, 7u);
  EXPECT_FALSE(host.StepUntil([] { return false; }, 3));
  // The wait that failed still ran its three frames: 7 + 3 = 10.
  EXPECT_EQ(host.Engine().Clock().frameCount, 10u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Frame, AHookRemovedDuringItsPhaseIsNotCalledAgain) {
  HeadlessHost host;
  Engine& engine = host.Engine();
  int secondCalls = 0;
  int second = 0;
  // Captures second by reference, since its id is assigned only by the next statement. This hook
  // was added first and runs first, so the other is gone before its turn even in the first frame.
  engine.AddPhaseHook(FramePhase::Render, [&] { engine.RemovePhaseHook(second); });
  second = engine.AddPhaseHook(FramePhase::Render, [&] { ++secondCalls; });
  host.Step(2);
  EXPECT_EQ(secondCalls, 0);
}

}  // namespace
}  // namespace platform
