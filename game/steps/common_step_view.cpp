/*
 * Turns each step announcement into one on/off switch for a whole group of objects. The
 * subscription made in Awake is dropped in OnDestroy with the same object and method pair.
 */
#include "game/steps/common_step_view.h"

#include "game/flow/game_action.h"
#include "platform/scene/game_object.h"

namespace game {

void CommonStepView::Awake() {
  GameAction::GameStep.Subscribe(this, &CommonStepView::OnTriggerStep);
}

void CommonStepView::OnDestroy() {
  GameAction::GameStep.Unsubscribe(this, &CommonStepView::OnTriggerStep);
}

void CommonStepView::OnTriggerStep(GameStep mStep) {
  HandleTarget(mStep == Step);
}

void CommonStepView::HandleTarget(bool enable) {
  for (const auto& object : HandleObjects) {
    if (object) object->SetActive(enable);
  }
}

}  // namespace game
