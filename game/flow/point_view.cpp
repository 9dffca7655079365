/*
 * Turns a state number into the sprite that one progress image displays.
 */
#include "game/flow/point_view.h"

#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"

namespace game {

void PointView::SetState(int State) {
  if (stateSprites.empty()) {
    platform::Log::Error("PointView->SetState: point [" + GetGameObject()->Name() +
                         "] has NO state sprites");
    return;
  }
  // With two sprites, state 2 gives index 1; an empty list would make the upper bound -1, hence
  // the early return.
  const int index = platform::Mathf::Clamp(State, 0, static_cast<int>(stateSprites.size()) - 1);
  if (content) content->SetSprite(stateSprites[static_cast<size_t>(index)]);
}

}  // namespace game
