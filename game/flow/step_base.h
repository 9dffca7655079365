// The base of every procedure step component.
//
// A step listens to GameAction::GameStep from its Awake until its OnDestroy. Each announcement
// reaches every step: the one whose Step() equals the announced step gets OnStepInvoke(), every
// other one gets OnStepOver() (also when it was never invoked, and at every announcement), so
// OnStepOver() must be safe to repeat. Overrides call the base version; where inside the override
// is part of each step's own order.
//
// TriggerCamera is the step's virtual camera, any component whose enabled flag switches it on
// and off (the render layer's virtual camera; a stand-in in tests). It may be empty: then the
// step only toggles StepEnable. The step enables it when invoked and disables it when over; with
// the other steps' cameras disabled the enabled one frames the view.
#pragma once

#include <memory>

#include "game/flow/game_step.h"
#include "platform/scene/behaviour.h"

namespace game {

class StepBase : public platform::Behaviour {
 public:
  StepBase() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::Component> TriggerCamera;
  // True while this step is the announced one; the step's per-frame work runs only then.
  bool StepEnable = false;

  // The step this component serves.
  virtual GameStep Step() const { return GameStep::Start; }

  // Handler of GameAction::GameStep.
  void OnTriggerStep(GameStep mStep);

  virtual void OnStepInvoke();
  virtual void OnStepOver();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
