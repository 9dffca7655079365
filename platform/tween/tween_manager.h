// Runs tweens and delayed calls once per frame, after the routines and before LateUpdate.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/time/frame_clock.h"
#include "platform/tween/tween.h"

namespace platform {

class TweenManager {
 public:
  explicit TweenManager(const FrameClock& clock) : clock_(clock) {}

  // A tween over `duration` seconds; see Tween for the two callbacks.
  Tween& Add(float duration, std::function<void()> begin, std::function<void(float)> apply);

  void Update();

  // Kill by id or by target; with `complete` the tween jumps to its end and its completion
  // callback runs. Returns how many tweens were killed.
  int Kill(int id, bool complete = false);
  int KillTarget(const Object* target, bool complete = false);
  int KillAll(bool complete = false);

  bool IsTweening(int id) const;
  bool IsTweening(const Object* target) const;
  int ActiveCount() const;

 private:
  template <class Pred>
  int KillWhere(Pred pred, bool complete);

  const FrameClock& clock_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  int nextId_ = 1;
  int updating_ = 0;
};

}  // namespace platform
