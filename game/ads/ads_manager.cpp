/*
 * Passes banner, interstitial and rewarded-video calls on to the ad service and logs the banner
 * events that come back. Creation subscribes the banner handlers with this object as their key,
 * and the destructor removes them by the same key. Interstitials and rewarded videos go through
 * static methods that use no instance state.
 */
#include "game/ads/ads_manager.h"

#include "platform/ads/ad_service.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game::VeltworksAds {
namespace {

// Rich-text template: {0} takes the message, shown in green where colour tags are understood.
constexpr std::string_view kHighlight = "<color=#00ff00>{0}</color>";

}  // namespace

AdsManager::~AdsManager() {
  // The service's events outlive any manager; leave no handler pointing here.
  platform::AdBanners::StatusChanged.UnsubscribeAll(this);
  platform::AdBanners::Ready.UnsubscribeAll(this);
  platform::AdBanners::ModalViewShown.UnsubscribeAll(this);
  platform::AdBanners::ModalViewClosed.UnsubscribeAll(this);
  // Creation does not subscribe to this event, but RegisterPromotionEvents may have been called
  // since, so it is released as well.
  platform::AdPromotion::ReadyEvent.UnsubscribeAll(this);
}

void AdsManager::OnSingletonCreated() {
  RegisterBannerEvents();
}

void AdsManager::RegisterBannerEvents() {
  platform::AdBanners::StatusChanged.Subscribe(this, &AdsManager::OnBannerStatusChange);
  platform::AdBanners::Ready.Subscribe(this, &AdsManager::OnBannerReady);
  platform::AdBanners::ModalViewShown.Subscribe(this, &AdsManager::OnBannersModalViewShownEvent);
  platform::AdBanners::ModalViewClosed.Subscribe(this, &AdsManager::OnBannersModalViewClosedEvent);
}

void AdsManager::RegisterPromotionEvents() {
  platform::AdPromotion::ReadyEvent.Subscribe(this, &AdsManager::QarnPromotion_ReadyEvent);
}

void AdsManager::OnBannerStatusChange(int adHeight) {
  platform::Log::Info("OnBannerStatusChange(AD Height) : " + platform::ToText(adHeight));
}

void AdsManager::OnBannerReady() {
  m_bannerIsReady = true;
  platform::Log::Info("OnBannerReady");
}

void AdsManager::OnBannersModalViewShownEvent() {
  platform::Log::Info("OnBannersModalViewShownEvent");
}

void AdsManager::OnBannersModalViewClosedEvent() {
  platform::Log::Info("OnBannersModalViewClosedEvent");
}

void AdsManager::QarnPromotion_ReadyEvent(bool) {}

// Returns the service's own answer. m_bannerIsReady is not consulted, so a caller that cares about
// readiness asks BannerIsReady() first.
bool AdsManager::ShowBanner() {
  return platform::AdBanners::Show();
}

bool AdsManager::HideBanner() {
  return platform::AdBanners::Hide();
}

int AdsManager::GetBannerHeight() {
  return platform::AdBanners::GetAdHeight();
}

void AdsManager::ShowInterstitials(std::string_view location, std::function<void()> callback,
                                   std::function<bool()> conditions) {
  // The veto is asked first, so a vetoed call never asks the service.
  if ((conditions && !conditions()) || !platform::AdInterstitials::IsReady()) {
    // The callback is empty by default, and calling an empty std::function throws, hence the test.
    // Running it here lets a caller continue its flow in the same way whether or not an ad was
    // available.
    if (callback) callback();
    return;
  }
  platform::Log::Info(platform::Format(kHighlight, "QarnInterstitials.Show"));
  // The callback is moved into the service here, so nothing below may call it. The result is used
  // only for the log line.
  const bool shown = platform::AdInterstitials::Show(location, std::move(callback));
  platform::Log::Info(platform::Format(kHighlight, "QarnInterstitials.Show-end;") +
                      platform::ToText(shown));
}

std::unique_ptr<RVEvent> AdsManager::SubmitShowRVTask(std::string location,
                                                      std::function<void(bool)> OnRvCallBack,
                                                      std::function<void(bool)> OnRvStateChange) {
  // The record listens for availability before the caller receives it, but no video is requested
  // yet. The caller owns it, and destroying it ends the subscription.
  auto record = std::make_unique<RVEvent>(std::move(location), std::move(OnRvCallBack));
  record->RegisterRVStateChange(std::move(OnRvStateChange));
  return record;
}

}  // namespace game::VeltworksAds
