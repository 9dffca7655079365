// Small routines that wait for one condition and then call an optional action once.
//
// Each operation returns a new, not yet started routine body; start it on a behaviour with
// StartRoutine(body). The body is a state machine with the states start (0), waiting (1) and
// done (-1): its first step hands the scheduler the wait, its second calls the action and ends,
// and any further step only reports the end.
//   WaitForTime       scaled seconds (never pass while the time scale is 0)
//   WaitForRealTime   unscaled seconds
//   WaitForFrame      the end of the frame, frameCount times in a row; with frameCount <= 0 the
//                     action runs in the first step, when the routine is started
//   WaitWhile         the first check (once per frame, from the next frame on) at which the
//                     predicate is false
//   WaitUntil         the first such check at which it is true
//   WaitForYield      a nested routine (run in its place to its end), or any engine wait
#pragma once

#include <functional>
#include <memory>

#include "platform/routines/routine.h"
#include "platform/routines/wait.h"

namespace core {

class WaitUtil {
 public:
  WaitUtil() = delete;
  using Action = std::function<void()>;
  using Predicate = std::function<bool()>;

  static std::shared_ptr<platform::RoutineBody> WaitForTime(float time, Action action = {});
  static std::shared_ptr<platform::RoutineBody> WaitForRealTime(float time, Action action = {});
  static std::shared_ptr<platform::RoutineBody> WaitForFrame(int frameCount, Action action = {});
  static std::shared_ptr<platform::RoutineBody> WaitWhile(Predicate predicate, Action action = {});
  static std::shared_ptr<platform::RoutineBody> WaitUntil(Predicate predicate, Action action = {});
  static std::shared_ptr<platform::RoutineBody> WaitForYield(
      std::shared_ptr<platform::RoutineBody> enumerator, Action action = {});
  static std::shared_ptr<platform::RoutineBody> WaitForYield(platform::Routine enumerator,
                                                             Action action = {});
  static std::shared_ptr<platform::RoutineBody> WaitForYield(platform::Wait yieldInst,
                                                             Action action = {});
};

// The state machine behind every helper but WaitForFrame: one wait, then the action.
class WaitThenAct : public platform::RoutineBody {
 public:
  WaitThenAct(platform::Wait wait, WaitUtil::Action action)
      : wait_(std::move(wait)), action_(std::move(action)) {}
  bool Step(platform::Wait& next) override;
  int State() const { return state_; }

 private:
  platform::Wait wait_;
  WaitUtil::Action action_;
  int state_ = 0;
};

// The state machine behind WaitForFrame.
class WaitFramesThenAct : public platform::RoutineBody {
 public:
  WaitFramesThenAct(int frameCount, WaitUtil::Action action)
      : frameCount_(frameCount), action_(std::move(action)) {}
  bool Step(platform::Wait& next) override;
  int State() const { return state_; }

 private:
  int frameCount_;
  WaitUtil::Action action_;
  int state_ = 0;
};

}  // namespace core
