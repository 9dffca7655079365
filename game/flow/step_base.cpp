/*
 * Switches a step component and its camera on or off as steps are announced.
 */
#include "game/flow/step_base.h"

#include "game/flow/game_action.h"

namespace game {

void StepBase::Awake() {
  GameAction::GameStep.Subscribe(this, &StepBase::OnTriggerStep);
}

void StepBase::OnDestroy() {
  GameAction::GameStep.Unsubscribe(this, &StepBase::OnTriggerStep);
}

void StepBase::OnTriggerStep(GameStep mStep) {
  // Step() is virtual, so this one handler serves derived steps too, and announcing another step
  // closes this one.
  if (mStep == Step()) {
    OnStepInvoke();
  } else {
    OnStepOver();
  }
}

void StepBase::OnStepInvoke() {
  StepEnable = true;
  if (TriggerCamera) TriggerCamera->SetEnabled(true);
}

void StepBase::OnStepOver() {
  if (TriggerCamera) TriggerCamera->SetEnabled(false);
  StepEnable = false;
}

}  // namespace game
