// The static event hub of a level: step announcements, step completions and item choices.
//
// Handlers run synchronously in subscription order on the main thread, so a completion, the next
// announcement and every step's resulting OnStepInvoke/OnStepOver all finish before the raiser's
// call returns. Subscribing or unsubscribing during a raise does not change that raise. Handlers
// bound to a scene component are dropped when it is destroyed; components still unsubscribe in
// OnDestroy so that nothing depends on that.
#pragma once

#include <cstdint>

#include "game/flow/game_step.h"
#include "platform/events/event.h"

namespace game {

class GameAction {
 public:
  GameAction() = delete;

  // The announced step; raised by the game manager, heard by every step and step-bound view.
  static inline platform::Event<::game::GameStep> GameStep;
  // Raised by a step when its work is done. The argument names the step that would follow in the
  // standard order; the game manager ignores it and advances by one entry of the level's list.
  static inline platform::Event<::game::GameStep> GameStepComplete;
  // A colour button was pressed: the kind and the 1-based index of its colour.
  static inline platform::Event<ItemType, int32_t> SelectItem;
};

}  // namespace game
