#include "game/steps/final_step.h"

#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "platform/host/engine.h"
#include "platform/routines/wait.h"
#include "platform/time/time.h"

namespace game {
namespace {

// Waits for a point on the game clock. The reveal's waits are laid from one start so that each
// frame's granularity does not add up over the chain: the popup opens on the frame the last
// deadline passes.
platform::Wait Until(double deadline) {
  return platform::WaitUntil(
      [deadline] { return platform::Time::ScaledTime() >= deadline - 1e-6; });
}

}  // namespace

void FinalStep::Awake() {
  if (pNextButton) pNextButton->OnClickEvent.Subscribe(this, &FinalStep::OnClick);
  StepBase::Awake();
}

void FinalStep::OnDestroy() {
  if (pNextButton) pNextButton->OnClickEvent.Unsubscribe(this, &FinalStep::OnClick);
  StepBase::OnDestroy();
}

void FinalStep::OnStepInvoke() {
  StepBase::OnStepInvoke();
  // A repeated announcement starts the reveal over rather than running two side by side.
  if (reveal_) StopRoutine(reveal_);
  reveal_ = StartRoutine(FinalAnim());
}

void FinalStep::OnStepOver() {
  StepBase::OnStepOver();
  // A reveal cut short by another announcement must not open the popup in that step.
  if (reveal_) {
    StopRoutine(reveal_);
    reveal_ = {};
  }
  if (m_resultPopup) m_resultPopup->SetActive(false);
}

platform::Routine FinalStep::FinalAnim() {
  double deadline = platform::Time::ScaledTime();
  if (PlayerControl* face = PlayerControl::Instance()) {
    face->Play("eye_open");
    face->ControlMakeUpAlpha(1.0f);
  }
  deadline += kEyesOpenSeconds;
  co_await Until(deadline);

  if (PlayerControl* face = PlayerControl::Instance()) face->Play(IsWin ? "happy" : "angry");
  deadline += IsWin ? kHappySeconds : kAngrySeconds;
  co_await Until(deadline);

  if (PlayerControl* face = PlayerControl::Instance()) face->TakePhoto(face->EndTexture);
  deadline += kPhotoSeconds;
  co_await Until(deadline);

  if (m_resultPopup) m_resultPopup->SetActive(true);
  PlayerControl* face = PlayerControl::Instance();
  if (m_beforeImage)
    m_beforeImage->SetTexture(face != nullptr ? face->StartTexture.get() : nullptr);
  if (m_afterImage) m_afterImage->SetTexture(face != nullptr ? face->EndTexture.get() : nullptr);
}

void FinalStep::OnClick(CommonButton* /*pButton*/) {
  LevelManager::NextLevel();
  platform::LoadScene(kGameScene);
}

}  // namespace game
