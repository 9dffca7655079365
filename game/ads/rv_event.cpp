#include "game/ads/rv_event.h"

#include "platform/ads/ad_service.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game::VeltworksAds {

RVEvent::RVEvent(std::string location, std::function<void(bool)> resultCallBack)
    : m_location(std::move(location)),
      m_resultCallBack(std::move(resultCallBack)),
      self_(std::make_shared<RVEvent*>(this)) {}

RVEvent::~RVEvent() {
  // Callbacks that hold the box (a locked one included) see the record gone.
  *self_ = nullptr;
  UnRegisterRVStateChange();
}

void RVEvent::RegisterRVStateChange(std::function<void(bool)> stateChangeCallBack) {
  m_stateChangeCallBack = std::move(stateChangeCallBack);
  if (readySubscription_ != 0) return;  // one subscription per record
  std::weak_ptr<RVEvent*> self = self_;
  readySubscription_ = platform::AdRewardedVideos::ReadyEvent.Subscribe([self](bool ready) {
    if (const auto record = self.lock(); record && *record) (*record)->OnRvStateChange(ready);
  });
}

void RVEvent::UnRegisterRVStateChange() {
  m_stateChangeCallBack = nullptr;
  if (readySubscription_ == 0) return;
  platform::AdRewardedVideos::ReadyEvent.Unsubscribe(readySubscription_);
  readySubscription_ = 0;
}

void RVEvent::OnRvStateChange(bool stateChange) {
  if (m_stateChangeCallBack) m_stateChangeCallBack(stateChange);
}

void RVEvent::ShowRV() {
  std::weak_ptr<RVEvent*> self = self_;
  platform::AdRewardedVideos::Show(m_location, [self](bool success) {
    if (const auto record = self.lock(); record && *record) (*record)->OnSetResult(success);
  });
}

void RVEvent::OnSetResult(bool pSuccess) {
  platform::Log::Error("RV回调" + platform::ToText(pSuccess));
  // The owner may drop this record inside its callback: the callback runs from a copy, and the
  // record is touched afterwards only if it still exists (its destructor empties the box).
  const std::shared_ptr<RVEvent*> self = self_;
  if (const std::function<void(bool)> callback = m_resultCallBack) callback(pSuccess);
  if (*self == nullptr) return;
  if (pSuccess) UnRegisterRVStateChange();
}

}  // namespace game::VeltworksAds
