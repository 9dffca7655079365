// The two-hand demonstration of a finished stroke.
//
// ShowHandAnim spreads the hands from the middle of the line's first two points to its ends
// (kSpreadSeconds, then waits out kSpreadWait), presses them in by kPressDepth along the object's
// local z (kPressSeconds, then waits out kPressWait), then starts their retreat kRetreatDepth
// back along local z (kRetreatSeconds) and ends at once; the object deactivates itself when the
// retreat is over. The constants are in hand_anim.cpp. The hands are children of this object. A new
// demonstration cancels the retreat of the previous one, so a quick next stroke is never hidden
// half-way.
#pragma once

#include <memory>

#include "game/sculpt/line_view.h"
#include "platform/scene/behaviour.h"

namespace game {

class HandAnim : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::Transform> leftHand;
  platform::Handle<platform::Transform> rightHand;

  // Run to its end by the caller (co_await). Without two points on `pTarget` it logs an error
  // and ends at once.
  platform::Routine ShowHandAnim(platform::Handle<LineView> pTarget);
};

}  // namespace game
