/*
 * Owns the tweens and steps the unfinished ones on each Update(). Finished and killed tweens are
 * first marked done_ and erased once updating_ is back at zero, so callbacks may add or kill
 * tweens while Update() walks the list. The kill methods share KillWhere() and differ in the
 * predicate they pass.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>

namespace platform {

Tween& TweenManager::Add(float duration, std::function<void()> begin,
                         std::function<void(float)> apply) {
  // Each tween has its own allocation, so the returned reference survives growth of the vector,
  // but not the erasing of the tween.
  tweens_.push_back(
      std::make_unique<Tween>(nextId_++, duration, std::move(begin), std::move(apply)));
  return *tweens_.back();
}

void TweenManager::Update() {
  ++updating_;
  // Tweens added by callbacks during this update start next frame.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& tween = *tweens_[i];
    if (tween.done_) continue;
    if (tween.TargetGone()) {
      tween.done_ = true;  // dropped silently: no callbacks for a dead target
      continue;
    }
    tween.Advance(tween.unscaled_ ? clock_.unscaledDeltaTime : clock_.deltaTime);
  }
  --updating_;
  if (updating_ == 0) {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done_; });
  }
}

// A tween whose target is gone is only marked done, even with `complete`, yet it still counts in
// the result. The size is read again on each pass, so matching tweens added by a callback are
// killed too.
template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
  int killed = 0;
  // Index loop: a completion callback may add tweens.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& tween = *tweens_[i];
    if (tween.done_ || !pred(tween)) continue;
    ++killed;
    if (complete && !tween.TargetGone()) {
      tween.Complete();
    } else {
      tween.done_ = true;
    }
  }
  if (updating_ == 0) {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done_; });
  }
  return killed;
}

int TweenManager::Kill(int id, bool complete) {
  return KillWhere([id](const Tween& t) { return t.id_ == id; }, complete);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  const LifeAnchor* anchor = target->Anchor().get();
  return KillWhere([anchor](const Tween& t) { return t.TargetIdentity() == anchor; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenManager::IsTweening(int id) const {
  // A finished tween can stay in the list until the update ends, hence the done_ test. One still
  // waiting out its delay counts as tweening.
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [id](const auto& t) { return t->id_ == id && !t->done_; });
}

bool TweenManager::IsTweening(const Object* target) const {
  if (target == nullptr) return false;
  const LifeAnchor* anchor = target->Anchor().get();
  return std::any_of(tweens_.begin(), tweens_.end(), [anchor](const auto& t) {
    return t->TargetIdentity() == anchor && !t->done_;
  });
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done_; }));
}

}  // namespace platform
