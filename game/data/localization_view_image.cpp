#include "game/data/localization_view_image.h"

#include "game/data/localized_content.h"

namespace game {

platform::Image* Localization_View_Image::Image() {
  if (!m_image) m_image = GetComponent<platform::Image>();
  return m_image.Get();
}

void Localization_View_Image::OnLocalize() {
  if (LocalizationKey.empty()) return;
  if (platform::Image* image = Image())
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
