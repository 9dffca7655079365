#include "game/data/localization_view_text.h"

#include "game/data/localized_content.h"

namespace game {

platform::Text* Localization_View_Text::Text() {
  if (!m_text) m_text = GetComponent<platform::Text>();
  return m_text.Get();
}

void Localization_View_Text::OnLocalize() {
  if (LocalizationKey.empty()) return;
  if (platform::Text* text = Text()) ShowLocalizedText(*text, LocalizationKey);
}

void Localization_View_Text::OnEnable() {
  OnLocalize();
}

void Localization_View_Text::Start() {
  subscription_.Subscribe(this, [this] { OnLocalize(); });
  OnLocalize();
}

void Localization_View_Text::OnDestroy() {
  subscription_.Unsubscribe();
}

}  // namespace game
