/*
 * Ties a view to the manager's event by keeping the event and the handler's id together until it
 * unsubscribes.
 */
#include "game/data/localization_subscription.h"

#include <utility>

#include "game/data/localization_mgr.h"

namespace game {

void LocalizationSubscription::Subscribe(const platform::Object* owner,
                                         ConcurrentEvent::Function onUpdate) {
  // Otherwise the new id would overwrite the old one and the earlier handler could no longer be
  // removed.
  Unsubscribe();
  LocalizationMgr* manager = LocalizationMgr::Instance();
  if (manager == nullptr) return;
  event_ = &manager->OnUpdateLocalization;
  id_ = event_->Subscribe(owner, std::move(onUpdate));
}

void LocalizationSubscription::Unsubscribe() {
  if (event_ == nullptr) return;
  event_->Unsubscribe(id_);
  event_ = nullptr;
  id_ = 0;
}

}  // namespace game
