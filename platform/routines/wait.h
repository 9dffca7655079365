// What a routine waits for between two of its steps.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class RoutineBody;

struct Wait {
  enum class Kind {
    NextFrame,    // resume in the next frame's routine phase
    Seconds,      // scaled seconds (never pass while the time scale is 0)
    RealSeconds,  // unscaled seconds
    EndOfFrame,   // resume at the end of this frame, after rendering
    Until,        // resume in the first later frame where the predicate holds
    While,        // resume in the first later frame where the predicate fails
    Nested,       // run another routine to its end, then resume at once
  };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineBody> nested;
};

inline Wait NextFrame() {
  return {};
}
inline Wait WaitForSeconds(double seconds) {
  return {Wait::Kind::Seconds, seconds, {}, {}};
}
inline Wait WaitForSecondsRealtime(double seconds) {
  return {Wait::Kind::RealSeconds, seconds, {}, {}};
}
inline Wait WaitForEndOfFrame() {
  return {Wait::Kind::EndOfFrame, 0.0, {}, {}};
}
inline Wait WaitUntil(std::function<bool()> predicate) {
  return {Wait::Kind::Until, 0.0, std::move(predicate), {}};
}
inline Wait WaitWhile(std::function<bool()> predicate) {
  return {Wait::Kind::While, 0.0, std::move(predicate), {}};
}

// A routine as the scheduler sees it: a sequence of steps, each ending in a wait.
// Step() runs the routine up to its next wait and returns true with `next` set, or returns
// false when the routine has finished. A hand-written state machine implements this directly.
class RoutineBody {
 public:
  virtual ~RoutineBody() = default;
  virtual bool Step(Wait& next) = 0;
};

}  // namespace platform
