/*
 * Runs the image's own enabling and start before each sprite refresh, and drops the subscription
 * before the image's own destruction.
 */
#include "game/data/image_localization.h"

#include "game/data/localized_content.h"

namespace game {

void Image_Localization::OnLocalize() {
  if (LocalizationKey.empty()) return;
  ShowLocalizedSprite(*this, LocalizationKey, ResetImageSize);
}

void Image_Localization::OnEnable() {
  platform::Image::OnEnable();
  OnLocalize();
}

void Image_Localization::Start() {
  platform::Image::Start();
  subscription_.Subscribe(this, [this] { OnLocalize(); });
  // Covers a language change raised between enabling and subscribing.
  OnLocalize();
}

void Image_Localization::OnDestroy() {
  subscription_.Unsubscribe();
  platform::Image::OnDestroy();
}

}  // namespace game
