// One tween: a value driven from its start to its end over a duration, with an ease.
//
// The manager owns tweens. The reference a builder returns is for configuring the tween at
// once (ease, delay, callbacks); keep its Id() to kill it later, never the reference.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/object.h"
#include "platform/tween/ease.h"

namespace platform {

class Tween {
 public:
  // `begin` runs once when the delay has passed (it reads start values); `apply` receives the
  // eased progress every update.
  Tween(int id, float duration, std::function<void()> begin, std::function<void(float)> apply);

  int Id() const { return id_; }

  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  // Runs on unscaled time (ignores the time scale).
  Tween& SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
  }
  // The tween is dropped silently once `target` is destroyed.
  Tween& SetTarget(const Object* target);
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  Tween& OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }

  const LifeAnchor* TargetIdentity() const { return target_.get(); }
  bool IsActive() const { return !done_; }
  bool UsesUnscaledTime() const { return unscaled_; }

 private:
  friend class TweenManager;

  bool TargetGone() const { return hasTarget_ && (!target_ || target_->object == nullptr); }
  // Advances by `dt`; true when the tween has finished.
  bool Advance(float dt);
  void Complete();

  int id_;
  float duration_;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  Ease ease_ = Ease::OutQuad;
  bool unscaled_ = false;
  bool begun_ = false;
  bool done_ = false;
  bool hasTarget_ = false;
  std::shared_ptr<LifeAnchor> target_;
  std::function<void()> begin_;
  std::function<void(float)> apply_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
};

}  // namespace platform
