/*
 * Finds the UI text on demand and hands it with the key to ShowLocalizedText; enabling, start and
 * each later language change all go through OnLocalize.
 */
#include "game/data/localization_view_text.h"

#include "game/data/localized_content.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game {

platform::Text* Localization_View_Text::Text() {
  // Searched again on each call while the handle is empty.
  if (!m_text) m_text = GetComponent<platform::Text>();
  return m_text.Get();
}

void Localization_View_Text::OnLocalize() {
  if (LocalizationKey.empty()) return;
  platform::Text* text = Text();
  if (text == nullptr) {
    platform::Log::Warning(
        platform::Format("Localization_View_Text->OnLocalize: no UI text on [{0}] to show [{1}]",
                         GetGameObject()->Name(), LocalizationKey));
    return;
  }
  ShowLocalizedText(*text, LocalizationKey);
}

void Localization_View_Text::OnEnable() {
  OnLocalize();
}

void Localization_View_Text::Start() {
  subscription_.Subscribe(this, [this] { OnLocalize(); });
  // Shown after subscribing, so a language change raised between enabling and start is not missed.
  OnLocalize();
}

void Localization_View_Text::OnDestroy() {
  subscription_.Unsubscribe();
}

}  // namespace game
