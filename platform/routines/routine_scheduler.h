// Runs the routines of one world across frames.
//
// A routine runs at once up to its first wait when started. Waits other than EndOfFrame are
// checked from the next frame on, in the routine phase; EndOfFrame waits resume in the
// end-of-frame phase of the frame they were made in. A stopped routine never runs again; its
// body is freed once it is not executing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/routines/wait.h"
#include "platform/scene/behaviour.h"
#include "platform/time/frame_clock.h"

namespace platform {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour& owner, std::shared_ptr<RoutineBody> body);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& owner);

  void RunDue();
  void RunEndOfFrame();

  // Routines that have not finished or been stopped.
  int RunningCount() const;
  bool IsRunning(RoutineHandle handle) const;

 private:
  struct Entry {
    uint64_t id = 0;
    Handle<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    std::vector<std::shared_ptr<RoutineBody>> stack;
    Wait wait;
    uint64_t waitFrame = 0;
    double resumeAt = 0.0;
    bool dead = false;
  };

  void Advance(Entry& entry);
  bool IsDue(const Entry& entry) const;
  void Compact();

  const FrameClock& clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int running_ = 0;
};

}  // namespace platform
