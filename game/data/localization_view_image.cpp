/*
 * Finds the image when it is needed and hands it with the key to ShowLocalizedSprite; enabling and
 * each language change after the start both go through OnLocalize.
 */
#include "game/data/localization_view_image.h"

#include "game/data/localized_content.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game {

platform::Image* Localization_View_Image::Image() {
  // A found image is reused; while the handle is empty each call searches again, so an image added
  // later can still be picked up.
  if (!m_image) m_image = GetComponent<platform::Image>();
  return m_image.Get();
}

void Localization_View_Image::OnLocalize() {
  if (LocalizationKey.empty()) return;
  platform::Image* image = Image();
  if (image == nullptr) {
    platform::Log::Warning(
        platform::Format("Localization_View_Image->OnLocalize: no UI image on [{0}] to show [{1}]",
                         GetGameObject()->Name(), LocalizationKey));
    return;
  }
  ShowLocalizedSprite(*image, LocalizationKey, ResetImageSize);
}

void Localization_View_Image::OnEnable() {
  OnLocalize();
}

// It was shown when enabled, just before; from now on it follows language changes.
void Localization_View_Image::Start() {
  subscription_.Subscribe(this, [this] { OnLocalize(); });
}

void Localization_View_Image::OnDestroy() {
  subscription_.Unsubscribe();
}

}  // namespace game
