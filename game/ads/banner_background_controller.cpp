/*
 * Lays out a strip from the banner heights the ad service sends. Awake settles which instance
 * stays, Setup finds the rect, subscribes and does a first layout, and later events go straight to
 * ShowBannersBackground. OnDestroy takes the subscription back.
 */
#include "game/ads/banner_background_controller.h"

#include "game/ads/editor_run.h"
#include "platform/ads/ad_service.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace game {

void BannerBackgroundController::Awake() {
  if (instance_ && instance_.Get() != this) {
    // Returning here keeps a duplicate out of Setup, so it never subscribes, and instance_ still
    // points to the first controller.
    platform::Destroy(GetGameObject());
    return;
  }
  instance_ = this;
  GetGameObject()->DontDestroyOnLoad();
  Setup();
}

void BannerBackgroundController::Setup() {
  platform::Log::Info("Background Controller :: Enter Awake");
  // A missing image or rect is only logged: the subscription still happens and heights are still
  // remembered, while the resizing is skipped.
  backgroundRect = backgroundImage ? platform::GetRectTransform(backgroundImage.Get()) : nullptr;
  if (!backgroundRect) {
    platform::Log::Error("BannerBackgroundController->Setup: NO UI rect on backgroundImage of [" +
                         GetGameObject()->Name() + "]");
  }
  platform::AdBanners::StatusChanged.Subscribe(this,
                                               &BannerBackgroundController::ShowBannersBackground);
  platform::Log::Info("Background Controller :: Awake:: Register Event");
  if (backgroundLastHeight > 0) {
    platform::Log::Info("Background Controller :: Awake:: Last Height: " +
                        platform::ToText(backgroundLastHeight));
    ShowBannersBackground(backgroundLastHeight);
  }
  // Runs after the replay above, so in an editor run the strip ends up active with height 0, and
  // the remembered height becomes 0 too.
  if (EditorRun::IsActive()) {
    platform::Log::Info("Background Controller :: Awake:: Editor");
    ShowBannersBackground(0);
  }
  platform::Log::Info("Background Controller :: Exit Awake");
}

void BannerBackgroundController::ShowBannersBackground(int adHeight) {
  backgroundLastHeight = adHeight;
  platform::Log::Info("ShowBannersBackground:: Banner Height:: " +
                      platform::ToText(static_cast<float>(adHeight)));
  // Example: a banner of 100 gives a height of 120 and, below, a position of 120 * 0.5 - 10 = 50,
  // so with a centred pivot the strip covers -10 to 110.
  const float height = adHeight > 0 ? static_cast<float>(adHeight) + 20.0f : 0.0f;
  if (backgroundRect) {
    platform::Vector2 size = backgroundRect->SizeDelta();
    // The x values are read and written back unchanged, so the horizontal layout set in the scene
    // is kept.
    backgroundRect->SetSizeDelta({size.x, height});
    platform::Vector2 position = backgroundRect->AnchoredPosition();
    backgroundRect->SetAnchoredPosition({position.x, height > 0.0f ? height * 0.5f - 10.0f : 0.0f});
  }
  platform::Log::Info("ShowBannersBackground:: Banner Height:: " + platform::ToText(height));
  if (backgroundImage) backgroundImage->SetActive(true);
}

void BannerBackgroundController::OnDestroy() {
  platform::AdBanners::StatusChanged.Unsubscribe(
      this, &BannerBackgroundController::ShowBannersBackground);
  platform::Log::Info("Background Controller :: OnDestroy:: UnRegister Event");
}

}  // namespace game
