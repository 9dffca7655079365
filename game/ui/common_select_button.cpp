/*
 * Runs the inherited click first, so OnClickEvent handlers finish before SelectItem listeners hear
 * the choice.
 */
#include "game/ui/common_select_button.h"

#include "game/flow/game_action.h"

namespace game {

void CommonSelectButton::OnClick() {
  CommonButton::OnClick();
  if (GameAction::SelectItem.HasHandlers()) GameAction::SelectItem.Raise(m_type, m_Index);
}

}  // namespace game
