/*
 * Runs routines on a headless host in frames of 0.1 s and checks in which frame each one goes on.
 * StartRoutine runs a body up to its first wait; after that host.Step moves time on and resumes
 * the routines whose wait is over. The bodies record frame counts, texts or ticks through pointers
 * to variables of the test, so those must outlive the routine's last step. Further tests stop
 * routines in several ways and run one written without co_await.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/routines/routine.h"
#include "platform/time/time.h"

namespace platform {
namespace {

struct Runner : Behaviour {};

// Records the frame at which a routine passed each of its waits.
Routine WaitThen(Wait wait, std::vector<uint64_t>* frames) {
  frames->push_back(Time::FrameCount());
  co_await std::move(wait);
  frames->push_back(Time::FrameCount());
}

class RoutineTest : public ::testing::Test {
 protected:
  // 0.1 s frames keep the arithmetic readable.
  HeadlessHost host{HostSettings{.width = 1080, .height = 1920, .timeStep = 0.1f, .seed = 1}};
  // Members are built in the order they are declared, so the host exists before this creates an
  // object.
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
  std::vector<uint64_t> frames;

  // The frame in which the routine resumed after its wait, or 0 if it has not.
  uint64_t ResumedAt() const { return frames.size() > 1 ? frames[1] : 0; }
};

struct WaitCase {
  const char* name;
  float timeScale;
  std::function<Wait()> wait;
  uint64_t resumedAt;  // frame count at resumption; 0 = still waiting after 10 frames
};

TEST_F(RoutineTest, EachWaitResumesAtTheRightFrame) {
  bool flag = false;
  // A timed wait ends in the first frame where enough time has passed: 0.25 s takes 3 frames of
  // 0.1 s, or 5 frames of 0.05 s at half scale. At scale 0 the scaled wait never ends, while the
  // real one still takes 3. The flag cases resume in frame 4 because the loop below sets the flag
  // just before that step.
  std::vector<WaitCase> cases = {
      {"next frame", 1.0f, [] { return NextFrame(); }, 1},
      {"0.25 scaled seconds", 1.0f, [] { return WaitForSeconds(0.25); }, 3},
      {"scaled seconds at time scale 0", 0.0f, [] { return WaitForSeconds(0.25); }, 0},
      {"real seconds at time scale 0", 0.0f, [] { return WaitForSecondsRealtime(0.25); }, 3},
      {"half time scale doubles scaled waits", 0.5f, [] { return WaitForSeconds(0.25); }, 5},
      {"end of frame", 1.0f, [] { return WaitForEndOfFrame(); }, 0 /* same frame, see below */},
      {"until", 1.0f, [&flag] { return WaitUntil([&flag] { return flag; }); }, 4},
      {"while", 1.0f, [&flag] { return WaitWhile([&flag] { return !flag; }); }, 4},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case starts the frame count again and keeps one case's time scale out of
    // the next.
    HeadlessHost local{HostSettings{.width = 100, .height = 100, .timeStep = 0.1f, .seed = 1}};
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    Time::SetTimeScale(c.timeScale);
    flag = false;
    std::vector<uint64_t> seen;
    r->StartRoutine(WaitThen(c.wait(), &seen));
    for (int i = 1; i <= 10; ++i) {
      if (i == 4) flag = true;
      local.Step(1);
    }
    uint64_t resumed = seen.size() > 1 ? seen[1] : 0;
    if (std::string(c.name) == "end of frame") {
      EXPECT_EQ(resumed, 1u);  // the end of the first frame run
    } else {
      EXPECT_EQ(resumed, c.resumedAt);
    }
  }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  runner->StartRoutine(WaitThen(NextFrame(), &frames));
  EXPECT_EQ(frames.size(), 1u);
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner start");
  co_await WaitForSeconds(0.15);
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer start");
  co_await Inner(log);
  log->push_back("outer after inner " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterOneResumes) {
  std::vector<std::string> log;
  runner->StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  // The inner wait of 0.15 s is over in frame 2, at 0.2 s, and the outer routine goes on in that
  // same frame.
  host.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end",
                                           "outer after inner 2"}));
}

Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, StopByHandleStopAllDeactivationAndDestructionEndRoutines) {
  int a = 0, b = 0;
  RoutineHandle ha = runner->StartRoutine(Forever(&a));
  runner->StartRoutine(Forever(&b));
  host.Step(2);
  runner->StopRoutine(ha);
  host.Step(2);
  // Forever ticks once at the start and once per frame: a has 1 + 2 when it is stopped, b has 1 +
  // 4.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  runner->StopAllRoutines();
  host.Step(2);
  EXPECT_EQ(b, 5);

  int c = 0;
  runner->StartRoutine(Forever(&c));
  runner->SetEnabled(false);  // disabling alone does not stop routines
  host.Step(1);
  EXPECT_EQ(c, 2);
  runner->GetGameObject()->SetActive(false);
  host.Step(1);
  EXPECT_EQ(c, 2);

  runner->GetGameObject()->SetActive(true);
  int d = 0;
  runner->StartRoutine(Forever(&d));
  DestroyImmediate(runner->GetGameObject());
  host.Step(2);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(World::Current()->Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  runner->GetGameObject()->SetActive(false);
  LogCapture capture;
  int ticks = 0;
  EXPECT_FALSE(runner->StartRoutine(Forever(&ticks)));
  // Calling Forever only creates the coroutine; its body must not run when the start is refused.
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

Routine StopsItself(Runner* self, int* ticks) {
  ++*ticks;
  // The body is still running here and goes on to the next co_await, so stopping must not free its
  // state at once; the routine is just never resumed.
  self->StopAllRoutines();
  co_await NextFrame();
  ++*ticks;
}

TEST_F(RoutineTest, ARoutineCanStopItselfWhileRunning) {
  int ticks = 0;
  runner->StartRoutine(StopsItself(runner, &ticks));
  host.Step(3);
  EXPECT_EQ(ticks, 1);
}

// A routine written by hand: three steps, each waiting one scaled tenth of a second.
class Countdown : public RoutineBody {
 public:
  explicit Countdown(std::vector<int>* out) : out_(out) {}
  // True asks for another Step once the wait in next is over; false ends the routine and leaves
  // next unused.
  bool Step(Wait& next) override {
    out_->push_back(left_);
    // This compares the old value, so 2 and 1 go on to wait, and 0 ends the routine after it has
    // been recorded.
    if (left_-- == 0) return false;
    next = WaitForSeconds(0.1);
    return true;
  }

 private:
  std::vector<int>* out_;
  int left_ = 2;
};

TEST_F(RoutineTest, HandWrittenStateMachinesRunLikeCoroutines) {
  std::vector<int> out;
  RoutineHandle h = runner->StartRoutine(std::make_shared<Countdown>(&out));
  EXPECT_TRUE(World::Current()->Routines().IsRunning(h));
  host.Step(5);
  EXPECT_EQ(out, (std::vector<int>{2, 1, 0}));
  EXPECT_FALSE(World::Current()->Routines().IsRunning(h));
}

}  // namespace
}  // namespace platform
