/*
 * Steps one tween through its delay, begin callback, eased updates and completion. Advance() does
 * this over time and Complete() at once; they share begun_, so begin_ runs at most once.
 */
#include "platform/tween/tween.h"

#include <algorithm>

namespace platform {

Tween::Tween(int id, float duration, std::function<void()> begin, std::function<void(float)> apply)
    : id_(id),
      duration_(std::max(duration, 0.0f)),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {}

Tween& Tween::SetTarget(const Object* target) {
  hasTarget_ = target != nullptr;
  target_ = target ? target->Anchor() : nullptr;
  return *this;
}

bool Tween::Advance(float dt) {
  elapsed_ += dt;
  if (elapsed_ < delay_) return false;
  if (!begun_) {
    begun_ = true;
    if (begin_) begin_();
    // begin_ may kill this tween or destroy its target, so both are tested again before apply_
    // runs.
    if (done_ || TargetGone()) return done_;
  }
  // Only time past the delay counts: delay 1, duration 2 and elapsed 2 give t = 0.5. A zero
  // duration gives 1 without dividing.
  float t = duration_ <= 0.0f ? 1.0f : std::min((elapsed_ - delay_) / duration_, 1.0f);
  if (apply_) apply_(EvaluateEase(ease_, t));
  if (onUpdate_ && !done_) onUpdate_();
  if (t >= 1.0f && !done_) {
    done_ = true;
    if (onComplete_) onComplete_();
  }
  return done_;
}

void Tween::Complete() {
  if (done_) return;
  if (!begun_) {
    begun_ = true;
    if (begin_) begin_();
  }
  if (apply_) apply_(EvaluateEase(ease_, 1.0f));
  done_ = true;
  if (onComplete_) onComplete_();
}

}  // namespace platform
