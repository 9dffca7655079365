/*
 * Looks up the PopupAnim afresh on every enable and starts its show without a callback; without
 * one it only logs a warning.
 */
#include "game/steps/popup_on_enable.h"

#include "game/steps/popup_anim.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace game {

void PopupOnEnable::OnEnable() {
  if (PopupAnim* popup = GetComponent<PopupAnim>()) {
    popup->ShowUis();
  } else {
    platform::Log::Warning("PopupOnEnable->OnEnable: NO PopupAnim on [" + GetGameObject()->Name() +
                           "]");
  }
}

}  // namespace game
