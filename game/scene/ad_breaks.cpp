#include "game/scene/ad_breaks.h"

#include <cmath>

#include "game/ads/ads_manager.h"
#include "game/ads/banner_background_controller.h"
#include "game/data/localization_mgr.h"
#include "game/flow/game_manager.h"
#include "game/scene/hud_widgets.h"
#include "game/scene/player_settings.h"
#include "game/steps/final_step.h"
#include "game/ui/common_button.h"
#include "platform/ads/ad_service.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"

namespace game {

using platform::GameObject;

void AdBreaks::Awake() {
  instance_ = this;
}

void AdBreaks::Start() {
  if (closeButton) closeButton->OnClickEvent.Subscribe(this, &AdBreaks::OnClose);
}

void AdBreaks::OnDestroy() {
  if (instance_.Get() == this) instance_ = nullptr;
}

int AdBreaks::Level() const {
  const GameManager* manager = GameManager::instance();
  return manager != nullptr ? manager->Level : 0;
}

bool AdBreaks::CardShown() const {
  return card && card->ActiveInHierarchy();
}

void AdBreaks::AdsSwitched(bool on) {
  if (on || !bannerShown_) return;
  if (auto* ads = VeltworksAds::AdsManager::Instance()) ads->HideBanner();
  bannerShown_ = false;
}

void AdBreaks::Update() {
  // The banner, once banners are ready, while ads are on.
  if (!bannerShown_ && PlayerSettings::AdsOn()) {
    auto* ads = VeltworksAds::AdsManager::Instance();
    if (ads != nullptr && ads->BannerIsReady() && ads->ShowBanner()) {
      bannerShown_ = true;
      OnAdShown.Raise("banner", Level());
    }
  }
  if (bottomPanels) {
    // On a portrait screen the bottom row rises above the banner's strip. On a wide or square
    // one (where HudLayout::Wide holds) the layout docks the colour panel as a column beside the
    // face, placed for the whole safe area, so the row stays where the layout puts it.
    const bool wide = platform::Screen::Width() >= platform::Screen::Height();
    // The strip is the banner's height plus 20, in screen pixels; the row counts in HUD units.
    const int height = bannerShown_ && !wide ? BannerBackgroundController::backgroundLastHeight : 0;
    const auto* hud = bottomPanels->GetGameObject()->GetComponentInParent<platform::Canvas>();
    const float pixelsPerUnit =
        hud != nullptr && hud->ScaleFactor() > 0.0f ? hud->ScaleFactor() : 1.0f;
    bottomPanels->SetAnchoredPosition(
        {0.0f, height > 0 ? static_cast<float>(height + 20) / pixelsPerUnit : 0.0f});
  }
  // A level is finished when its result shows; every third one is followed by an interstitial.
  if (!counted_ && finalStep && finalStep->m_resultPopup &&
      finalStep->m_resultPopup->ActiveInHierarchy()) {
    counted_ = true;
    ++finishedLevels_;
    if (finishedLevels_ % kLevelsPerInterstitial == 0 && PlayerSettings::AdsOn())
      ShowInterstitial();
  }
  if (!CardShown()) return;
  const double left = kCountdownSeconds - (platform::Time::UnscaledTime() - cardStart_);
  const bool closable = left <= 0.0;
  if (closeButton) closeButton->GetGameObject()->SetActive(closable);
  if (countdown) {
    countdown->GetGameObject()->SetActive(!closable);
    if (!closable) {
      const LocalizationMgr* text = LocalizationMgr::Instance();
      countdown->SetText(platform::Format(
          text != nullptr ? text->GetLocalization("ad_countdown") : std::string("{0}"),
          static_cast<int>(std::ceil(left))));
    }
  }
}

void AdBreaks::ShowInterstitial() {
  if (!platform::AdInterstitials::IsReady()) {
    platform::Log::Info("AdBreaks: no interstitial ready after level " + std::to_string(Level()));
    return;
  }
  VeltworksAds::AdsManager::ShowInterstitials(kInterstitialPlacement);
  cardStart_ = platform::Time::UnscaledTime();
  if (card) card->SetActive(true);
  if (closeButton) closeButton->GetGameObject()->SetActive(false);
  OnAdShown.Raise("interstitial", Level());
}

void AdBreaks::OnClose(CommonButton*) {
  if (card) card->SetActive(false);
}

AdBreaks* BuildAdBreaks(platform::Transform* canvas, platform::Transform* bottom) {
  // Spanning the canvas, so the card stretched in it covers the whole screen.
  GameObject* root = hud::Stretch("AdBreaks", canvas);
  auto* breaks = root->AddComponent<AdBreaks>();
  if (bottom != nullptr) breaks->bottomPanels = platform::GetRectTransform(bottom->GetGameObject());
  GameObject* card = hud::Stretch("Interstitial", root->GetTransform());
  hud::AddImage(card, "", platform::Color(0.16f, 0.13f, 0.2f, 0.97f));
  GameObject* title =
      hud::Rect("Title", card->GetTransform(), {0.5f, 0.5f}, {0.0f, 300.0f}, {1000.0f, 140.0f});
  hud::AddLocalizedText(title, "ad_title", 84, hud::kWhite);
  GameObject* countdown =
      hud::Rect("Countdown", card->GetTransform(), {0.5f, 0.5f}, {0.0f, -40.0f}, {800.0f, 100.0f});
  breaks->countdown = hud::AddText(countdown, 56, hud::kWhite);
  breaks->closeButton = hud::AddButton("CloseAd", card->GetTransform(), {0.5f, 0.5f},
                                       {0.0f, -300.0f}, {420.0f, 130.0f}, "settings_close", "");
  card->SetActive(false);
  breaks->card = card;
  return breaks;
}

}  // namespace game
