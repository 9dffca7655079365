/*
 * Checks helpers that build a routine which waits for a time, a frame count, a condition or
 * another routine and then runs an action once. Two tests let a headless host run the routines at
 * 0.125 s a frame and note the frame on which each acts or ends; one steps the routine bodies by
 * hand to see the waits they hand out. Waits on scaled time stall at time scale 0, while
 * real-time, frame and condition waits go on.
 */
#include "core/wait_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/host/headless_host.h"
#include "platform/routines/routine_scheduler.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace core {
namespace {

struct Runner : platform::Behaviour {};

// The pause runs on scaled time, so at time scale 0 a routine that waits for this one never gets
// to act.
platform::Routine ScaledPause(double seconds) {
  co_await platform::WaitForSeconds(seconds);
}

struct Case {
  const char* name;
  // Makes the routine; `flag` turns true before the third frame.
  std::function<std::shared_ptr<platform::RoutineBody>(const bool* flag, WaitUtil::Action)> make;
  int firesAtScale1;  // frames stepped when the action has run; 0 = when started; -1 = never
  int firesAtScale0;
};

TEST(WaitUtilTest, EachHelperUnderTimeScaleOneAndZero) {
  // Time entries are the wait divided by the frame length: 0.5 / 0.125 = 4 frames and 0.25 / 0.125
  // = 2. Frame counts of zero or less act during the start itself, before any step.
  const Case cases[] = {
      {"WaitForTime 0.5", [](const bool*, auto a) { return WaitUtil::WaitForTime(0.5f, a); }, 4,
       -1},
      {"WaitForRealTime 0.5",
       [](const bool*, auto a) { return WaitUtil::WaitForRealTime(0.5f, a); }, 4, 4},
      {"WaitForFrame 0", [](const bool*, auto a) { return WaitUtil::WaitForFrame(0, a); }, 0, 0},
      {"WaitForFrame -3", [](const bool*, auto a) { return WaitUtil::WaitForFrame(-3, a); }, 0, 0},
      {"WaitForFrame 2", [](const bool*, auto a) { return WaitUtil::WaitForFrame(2, a); }, 2, 2},
      {"WaitUntil",
       [](const bool* flag, auto a) { return WaitUtil::WaitUntil([flag] { return *flag; }, a); }, 3,
       3},
      {"WaitWhile",
       [](const bool* flag, auto a) { return WaitUtil::WaitWhile([flag] { return !*flag; }, a); },
       3, 3},
      {"WaitForYield nested routine of 0.25 scaled s",
       [](const bool*, auto a) { return WaitUtil::WaitForYield(ScaledPause(0.25), a); }, 2, -1},
      {"WaitForYield next frame",
       [](const bool*, auto a) { return WaitUtil::WaitForYield(platform::NextFrame(), a); }, 1, 1},
      {"WaitForYield 0.25 real s",
       [](const bool*, auto a) {
         return WaitUtil::WaitForYield(platform::WaitForSecondsRealtime(0.25), a);
       },
       2, 2},
  };
  for (const Case& c : cases) {
    for (float scale : {1.0f, 0.0f}) {
      SCOPED_TRACE(std::string(c.name) + " at time scale " + std::to_string(scale));
      // 0.125 s frames keep the clock exact in binary.
      platform::HeadlessHost host(platform::HostSettings{.timeStep = 0.125f});
      platform::Time::SetTimeScale(scale);
      auto* runner = platform::GameObject::Create("runner")->AddComponent<Runner>();
      bool flag = false;
      int calls = 0;
      int steps = 0;
      int firedAt = -1;
      runner->StartRoutine(c.make(&flag, [&] {
        ++calls;
        firedAt = steps;
      }));
      // The loop reuses the outer steps because the action reads that variable through its
      // capture; it is still 0 while StartRoutine runs, so an action that runs at once records 0.
      // Ten frames go well past the slowest case, which takes 4, so a second call would be
      // counted.
      for (steps = 1; steps <= 10; ++steps) {
        if (steps == 3) flag = true;
        host.Step();
      }
      const int expected = scale == 1.0f ? c.firesAtScale1 : c.firesAtScale0;
      // The action records the frame it ran in; one run at most.
      EXPECT_EQ(firedAt, expected);
      EXPECT_EQ(calls, expected == -1 ? 0 : 1);
    }
  }
}

TEST(WaitUtilTest, StepsOfTheStateMachine) {
  int calls = 0;
  auto body = WaitUtil::WaitForTime(1.5f, [&] { ++calls; });
  auto* machine = static_cast<WaitThenAct*>(body.get());
  // The state goes from 0 before the first step to 1 while waiting and -1 once done; the action
  // runs in the step that returns false.
  EXPECT_EQ(machine->State(), 0);
  platform::Wait next;
  ASSERT_TRUE(body->Step(next));
  EXPECT_EQ(next.kind, platform::Wait::Kind::Seconds);
  EXPECT_EQ(next.seconds, 1.5);
  EXPECT_EQ(machine->State(), 1);
  EXPECT_FALSE(body->Step(next));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(machine->State(), -1);
  // A finished routine stepped again does nothing and reports the end.
  EXPECT_FALSE(body->Step(next));
  EXPECT_EQ(calls, 1);

  // Two frames mean two end-of-frame waits, then a third step that acts and a fourth that does
  // nothing, which brings the shared count from 1 to 2.
  auto frames = WaitUtil::WaitForFrame(2, [&] { ++calls; });
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(frames->Step(next));
    EXPECT_EQ(next.kind, platform::Wait::Kind::EndOfFrame);
  }
  EXPECT_FALSE(frames->Step(next));
  EXPECT_FALSE(frames->Step(next));
  EXPECT_EQ(calls, 2);
}

// Without an action each routine, run by the scheduler as the game runs them, still waits its
// full wait and then ends (nothing is left running), on the frame it would have acted on.
TEST(WaitUtilTest, WithoutAnActionTheRoutinesWaitThenEnd) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<platform::RoutineBody>()> make;
    int endsAfterFrames;  // 0: ends when started
  };
  // A condition that already holds still costs one frame, unlike a frame count of 0 or an empty
  // routine, which end at the start.
  const Case cases[] = {
      {"WaitForTime 0.5", [] { return WaitUtil::WaitForTime(0.5f); }, 4},
      {"WaitForRealTime 0.25", [] { return WaitUtil::WaitForRealTime(0.25f); }, 2},
      {"WaitForFrame 0", [] { return WaitUtil::WaitForFrame(0); }, 0},
      {"WaitForFrame 3", [] { return WaitUtil::WaitForFrame(3); }, 3},
      {"WaitUntil true", [] { return WaitUtil::WaitUntil([] { return true; }); }, 1},
      {"WaitWhile false", [] { return WaitUtil::WaitWhile([] { return false; }); }, 1},
      // Nothing to wait for: it ends as soon as it starts.
      {"WaitForYield no routine",
       [] { return WaitUtil::WaitForYield(std::shared_ptr<platform::RoutineBody>()); }, 0},
      {"WaitForYield 0.25 scaled s", [] { return WaitUtil::WaitForYield(ScaledPause(0.25)); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HeadlessHost host(platform::HostSettings{.timeStep = 0.125f});
    auto* runner = platform::GameObject::Create("runner")->AddComponent<Runner>();
    const platform::RoutineHandle handle = runner->StartRoutine(c.make());
    platform::RoutineScheduler& routines = platform::World::Current()->Routines();
    // -1 marks a routine that is still running; if it stays so for all ten frames, the comparison
    // below fails.
    int endedAfter = routines.IsRunning(handle) ? -1 : 0;
    for (int frame = 1; frame <= 10 && endedAfter < 0; ++frame) {
      host.Step();
      if (!routines.IsRunning(handle)) endedAfter = frame;
    }
    EXPECT_EQ(endedAfter, c.endsAfterFrames);
    EXPECT_EQ(routines.RunningCount(), 0);
  }
}

}  // namespace
}  // namespace core
