/*
 * Writes the formatted level title and remembers both the number and the string, so that a later
 * frame can tell whether either has changed.
 */
#include "game/scene/level_title_view.h"

#include "game/data/localization_mgr.h"
#include "game/flow/game_manager.h"
#include "platform/core/format.h"

namespace game {

void LevelTitleView::OnLocalize() {
  platform::Text* text = Text();
  GameManager* manager = GameManager::instance();
  const LocalizationMgr* localization = LocalizationMgr::Instance();
  if (text == nullptr || manager == nullptr || localization == nullptr) return;
  shownLevel_ = manager->Level;
  shownText_ = platform::Format(localization->GetLocalization(kKey), manager->Level);
  text->SetText(shownText_);
}

void LevelTitleView::LateUpdate() {
  GameManager* manager = GameManager::instance();
  platform::Text* text = Text();
  if (manager == nullptr || text == nullptr) return;
  // Comparing the string as well catches a text overwritten by other code while the level number
  // stayed the same.
  if (manager->Level != shownLevel_ || text->GetText() != shownText_) OnLocalize();
}

}  // namespace game
