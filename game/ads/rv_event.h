// One rewarded-video request: its placement, where its result goes, and the availability
// changes its owner hears while it is registered.
//
// The record listens to the advertising service's rewarded-video ready event from
// RegisterRVStateChange until UnRegisterRVStateChange, its first successful result, or its
// destruction. After a failed or skipped video it stays registered, so the owner keeps hearing
// availability and may call ShowRV() again. A result that arrives after the record was destroyed
// is dropped; the result callback may destroy the record (the owner dropping its request).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/events/event.h"

namespace game::VeltworksAds {

class RVEvent {
 public:
  RVEvent(std::string location, std::function<void(bool)> resultCallBack);
  ~RVEvent();
  RVEvent(const RVEvent&) = delete;
  RVEvent& operator=(const RVEvent&) = delete;

  // The placement name passed to the service.
  std::string m_location;
  // Receives the outcome: true when the reward was earned.
  std::function<void(bool)> m_resultCallBack;
  // Receives availability changes while registered.
  std::function<void(bool)> m_stateChangeCallBack;

  void RegisterRVStateChange(std::function<void(bool)> stateChangeCallBack);
  void UnRegisterRVStateChange();
  // Asks the service to show a video; the result arrives in OnSetResult.
  void ShowRV();
  void OnSetResult(bool pSuccess);
  void OnRvStateChange(bool stateChange);

  bool IsRegistered() const { return readySubscription_ != 0; }

 private:
  platform::SubscriptionId readySubscription_ = 0;
  // Lets callbacks held by the service tell whether this record still exists: the box holds
  // this record until its destructor empties it.
  std::shared_ptr<RVEvent*> self_;
};

}  // namespace game::VeltworksAds
