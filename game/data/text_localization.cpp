/*
 * Enabling, starting and the subscription's callback all run OnLocalize, so an override of that
 * virtual method changes each of these refreshes.
 */
#include "game/data/text_localization.h"

#include "game/data/localized_content.h"

namespace game {

void Text_Localization::OnLocalize() {
  if (LocalizationKey.empty()) return;
  ShowLocalizedText(*this, LocalizationKey);
}

void Text_Localization::OnEnable() {
  platform::Text::OnEnable();
  OnLocalize();
}

void Text_Localization::Start() {
  platform::Text::Start();
  subscription_.Subscribe(this, [this] { OnLocalize(); });
  OnLocalize();
}

void Text_Localization::OnDestroy() {
  // Ends the callback, which captures this, before the base text is torn down.
  subscription_.Unsubscribe();
  platform::Text::OnDestroy();
}

}  // namespace game
