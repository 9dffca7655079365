/*
 * Turns each pointer event into at most one call on the headless host.
 */
#include "game/scene/host_pointer.h"

#include <algorithm>

#include "platform/host/headless_host.h"

namespace game {

void HostPointer::Send(Action action, platform::Vector2 position) {
  // Only the lower bounds are enforced: (-5, 2000) goes on as (0, 2000).
  position.x = std::max(0.0f, position.x);
  position.y = std::max(0.0f, position.y);
  if (filter_ && !filter_(action, position)) return;
  switch (action) {
    case Action::Down:
      host_.PointerDown(position);
      break;
    case Action::Move:
      host_.PointerMove(position);
      break;
    case Action::Up:
      host_.PointerUp(position);
      break;
  }
}

}  // namespace game
