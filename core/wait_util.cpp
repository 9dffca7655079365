/*
 * Builds and steps routines that wait and then act. The factories at the bottom wrap a platform
 * wait and an action in a body, which the scheduler drives through Step. A true return means
 * `next` holds a wait to serve before the next call; false means the routine has ended. The
 * progress is kept in the body itself, so a finished body cannot be run again.
 */
#include "core/wait_util.h"

namespace core {

namespace {
constexpr int kStart = 0;
constexpr int kWaiting = 1;
constexpr int kDone = -1;
}  // namespace

bool WaitThenAct::Step(platform::Wait& next) {
  switch (state_) {
    case kStart:
      // Done is set before the move and waiting only after it, so an exception in between leaves
      // an ended routine.
      state_ = kDone;
      next = std::move(wait_);
      state_ = kWaiting;
      return true;
    case kWaiting:
      // Marked done before the action runs, so an action that throws or steps this body again
      // cannot be run twice.
      state_ = kDone;
      if (action_) action_();
      return false;
    default:
      return false;
  }
}

bool WaitFramesThenAct::Step(platform::Wait& next) {
  if (state_ != kStart && state_ != kWaiting) return false;
  state_ = kDone;
  // The old count is tested while the member is lowered: a frameCount of 2 is seen as 2, 1 and 0,
  // so two frame ends pass and the third step runs the action.
  const int remembered = frameCount_--;
  if (remembered > 0) {
    next = platform::WaitForEndOfFrame();
    state_ = kWaiting;
    return true;
  }
  if (action_) action_();
  return false;
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitForTime(float time, Action action) {
  return std::make_shared<WaitThenAct>(platform::WaitForSeconds(time), std::move(action));
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitForRealTime(float time, Action action) {
  return std::make_shared<WaitThenAct>(platform::WaitForSecondsRealtime(time), std::move(action));
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitForFrame(int frameCount, Action action) {
  return std::make_shared<WaitFramesThenAct>(frameCount, std::move(action));
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitWhile(Predicate predicate, Action action) {
  return std::make_shared<WaitThenAct>(platform::WaitWhile(std::move(predicate)),
                                       std::move(action));
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitUntil(Predicate predicate, Action action) {
  return std::make_shared<WaitThenAct>(platform::WaitUntil(std::move(predicate)),
                                       std::move(action));
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitForYield(
    std::shared_ptr<platform::RoutineBody> enumerator, Action action) {
  // Wrapping the body as a Nested wait lets the same two-step machine serve routines and timers.
  platform::Wait nested{platform::Wait::Kind::Nested, 0.0, {}, std::move(enumerator)};
  return std::make_shared<WaitThenAct>(std::move(nested), std::move(action));
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitForYield(platform::Routine enumerator,
                                                              Action action) {
  return WaitForYield(enumerator.TakeBody(), std::move(action));
}

std::shared_ptr<platform::RoutineBody> WaitUtil::WaitForYield(platform::Wait yieldInst,
                                                              Action action) {
  return std::make_shared<WaitThenAct>(std::move(yieldInst), std::move(action));
}

}  // namespace core
