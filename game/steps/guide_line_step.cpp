/*
 * Shows the guide-line controller for the length of its step and hides it afterwards; the
 * controller is activated before TriggerGuide is called on it.
 */
#include "game/steps/guide_line_step.h"

#include "game/flow/player_control.h"

namespace game {

void GuideLineStep::OnStepInvoke() {
  if (m_guideLineControl) {
    m_guideLineControl->GetGameObject()->SetActive(true);
    m_guideLineControl->TriggerGuide();
  }
  if (PlayerControl* face = PlayerControl::Instance()) face->Play("eye_close");
  StepBase::OnStepInvoke();
}

void GuideLineStep::OnStepOver() {
  if (m_guideLineControl) m_guideLineControl->GetGameObject()->SetActive(false);
  StepBase::OnStepOver();
}

}  // namespace game
