// A localized view's subscription to LocalizationMgr::OnUpdateLocalization.
//
// Subscribe creates the manager if needed and binds the handler to the view's object, so a view
// that dies without unsubscribing is skipped anyway; Unsubscribe (also on destruction) removes it.
// A copy (a view cloned by instantiation) starts unsubscribed: it subscribes itself when it
// starts, and must never remove the original's handler.
#pragma once

#include <functional>

#include "game/data/concurrent_event.h"
#include "platform/core/object.h"

namespace game {

class LocalizationSubscription {
 public:
  LocalizationSubscription() = default;
  LocalizationSubscription(const LocalizationSubscription&) {}
  LocalizationSubscription& operator=(const LocalizationSubscription&) = delete;
  ~LocalizationSubscription() { Unsubscribe(); }

  // Replaces any earlier subscription. Does nothing when the manager cannot be created (its
  // singleton base has logged why).
  void Subscribe(const platform::Object* owner, ConcurrentEvent::Function onUpdate);
  void Unsubscribe();
  bool Subscribed() const { return event_ != nullptr; }

 private:
  // The manager lives for the rest of the process once made, and with it its event.
  ConcurrentEvent* event_ = nullptr;
  ConcurrentEvent::Id id_ = 0;
};

}  // namespace game
