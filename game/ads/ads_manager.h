// The game's glue to the advertising service: banner readiness, show operations and
// rewarded-video requests. It adds no ad logic of its own: no frequency caps, no timers, no
// retries. Process-wide (Instance()); on creation it subscribes to the banner events (promotion
// events only when RegisterPromotionEvents is called).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/singleton/general_singleton.h"
#include "core/singleton/singleton_handlers.h"
#include "game/ads/rv_event.h"

namespace game::VeltworksAds {

class AdsManager : public core::singleton::GeneralDefaultSingleton<AdsManager>,
                   public core::singleton::ISingletonCreateHandler {
 public:
  AdsManager() = default;
  ~AdsManager() override;
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  // Creation hook: RegisterBannerEvents().
  void OnSingletonCreated() override;

  // Shows an interstitial at `location` unless `conditions` (when given) returns false or none
  // is ready; in those cases `callback` (when given) runs at once. Otherwise the callback goes
  // to the service, which runs it when the interstitial is over.
  static void ShowInterstitials(std::string_view location, std::function<void()> callback = {},
                                std::function<bool()> conditions = {});

  // A rewarded-video request, registered for availability changes; show it with ShowRV().
  static std::unique_ptr<RVEvent> SubmitShowRVTask(std::string location,
                                                   std::function<void(bool)> OnRvCallBack,
                                                   std::function<void(bool)> OnRvStateChange);

  bool ShowBanner();
  bool HideBanner();
  int GetBannerHeight();
  // True once the service reported banners ready; never cleared.
  bool BannerIsReady() const { return m_bannerIsReady; }

  void RegisterBannerEvents();
  void RegisterPromotionEvents();

  void OnBannerStatusChange(int adHeight);
  void OnBannerReady();
  void OnBannersModalViewShownEvent();
  void OnBannersModalViewClosedEvent();
  void QarnPromotion_ReadyEvent(bool result);

  void ShowPromotion() {}

 private:
  bool m_bannerIsReady = false;
};

}  // namespace game::VeltworksAds
