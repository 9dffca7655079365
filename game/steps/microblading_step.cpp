/*
 * Lets the player pick a pigment and draw strokes with a knife that leans along its movement. The
 * step opens with the colour panel shown and the knife parked aside; a pick colours everything
 * that shows the pigment, swaps panel for knife and, after a delay, offers the next button.
 * Dragging only records the direction in targetAngle, and Update eases the knife head towards it
 * while triggerAnim is set. The button's click, not the amount drawn, ends the step.
 */
#include "game/steps/microblading_step.h"

#include <glm/glm.hpp>

#include <algorithm>

#include "core/transform_extensions.h"
#include "game/flow/game_action.h"
#include "game/flow/game_data_base.h"
#include "game/flow/player_control.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"

namespace game {

void MicrobladingStep::Awake() {
  StepBase::Awake();
  GameAction::SelectItem.Subscribe(this, &MicrobladingStep::OnSelect);
}

void MicrobladingStep::OnDestroy() {
  StepBase::OnDestroy();
  GameAction::SelectItem.Unsubscribe(this, &MicrobladingStep::OnSelect);
  if (m_Knife) m_Knife->OnDrag.Unsubscribe(this, &MicrobladingStep::OnKnifeDrag);
  if (m_nextButton) {
    m_nextButton->OnClickEvent.Unsubscribe(this, &MicrobladingStep::OnNextButtonClick);
  }
}

void MicrobladingStep::Start() {
  if (m_Knife) m_Knife->OnDrag.Subscribe(this, &MicrobladingStep::OnKnifeDrag);
  if (m_nextButton) {
    m_nextButton->OnClickEvent.Subscribe(this, &MicrobladingStep::OnNextButtonClick);
  }
}

void MicrobladingStep::OnStepInvoke() {
  StepBase::OnStepInvoke();
  if (m_ColorUIPanel) m_ColorUIPanel->SetActive(true);
  if (m_Knife) {
    m_Knife->GetGameObject()->SetActive(true);
    core::TransformExtensions::SetPosX(m_Knife->GetTransform(), kKnifeParkX);
  }
  // Hidden until the first drag frame, which also keeps LevelScorer from sampling strokes before
  // then.
  if (m_hitPoint) m_hitPoint->SetActive(false);
}

void MicrobladingStep::OnStepOver() {
  StepBase::OnStepOver();
  if (m_Knife) m_Knife->GetGameObject()->SetActive(false);
  if (m_ColorUIPanel) m_ColorUIPanel->SetActive(false);
  if (m_nextButton) m_nextButton->GetGameObject()->SetActive(false);
}

void MicrobladingStep::OnSelect(ItemType itemType, int32_t pIndex) {
  if (itemType != ItemType::Knife) return;
  // The same colour goes to the knife, the brush and the face, so that the strokes and the
  // finished brow match the pick.
  const platform::Color color = GameDataBase::GetInstance()->GetItemColor(ItemType::Knife, pIndex);
  if (m_knifeMaterial) m_knifeMaterial->SetMainColor(color);
  if (m_painter) m_painter->BrushColor = color;
  if (PlayerControl* face = PlayerControl::Instance()) {
    face->FinalColor = color;
    face->SetDetailColor(color);
  }
  if (m_ColorUIPanel) {
    platform::Tweens::LocalMoveY(m_ColorUIPanel->GetTransform(), kPanelHiddenY, kPickSlideSeconds)
        .SetEase(platform::Ease::Linear);
  }
  if (m_Knife) {
    platform::Tweens::LocalMove(m_Knife->GetTransform(), kKnifeRestPosition, kPickSlideSeconds)
        .SetEase(platform::Ease::Linear);
  }
  platform::Tweens::DelayedCall(kNextButtonDelaySeconds, [this] {
    // A pop-up falling after the step is over would offer a completion in another step.
    if (!StepEnable || !m_nextButton) return;
    platform::Transform* button = m_nextButton->GetTransform();
    m_nextButton->GetGameObject()->SetActive(true);
    // The button is shrunk to nothing before the tween starts, so that it grows from zero to full
    // size.
    button->SetLocalScale({0.0f, 0.0f, 0.0f});
    platform::Tweens::Scale(button, platform::Vector3(1.0f, 1.0f, 1.0f), kNextButtonPopSeconds)
        .SetEase(platform::Ease::OutExpo);
  }).SetTarget(this);
}

void MicrobladingStep::OnKnifeDrag(int32_t state) {
  if (!m_Knife) return;
  platform::Transform* knife = m_Knife->GetTransform();
  if (state == DragState::Release) {
    triggerAnim = false;
    if (m_hitPoint) m_hitPoint->SetActive(false);
    platform::Tweens::LocalMove(knife, kKnifeRestPosition, kReleaseSlideSeconds)
        .SetEase(platform::Ease::Linear);
    return;
  }
  if (state != DragState::Drag) return;
  // Runs on the first frame of a drag only, as the release clears the flag. Taking the current
  // position as the last one makes this frame's move zero, so the way the knife travelled since
  // the previous drag does not set an angle.
  if (!triggerAnim) {
    triggerAnim = true;
    if (PlayerControl* face = PlayerControl::Instance()) face->Play("pain");
    lastPosition = knife->Position();
  }
  if (m_hitPoint) m_hitPoint->SetActive(true);
  platform::Vector3 d = knife->Position() - lastPosition;
  // The length is tested with depth included, before z is dropped; smaller moves keep the previous
  // angle.
  if (glm::length(d) > MoveThreshold) {
    d.z = 0.0f;
    // A purely depth-wise move leaves no direction on the screen: keep the previous one.
    if (glm::length(d) > 0.0f) {
      targetAngle = platform::SignedAngle(platform::Vector3(0.0f, 1.0f, 0.0f), glm::normalize(d),
                                          platform::Vector3(0.0f, 0.0f, 1.0f));
    }
  }
  // Updated after small moves too, so the threshold applies to the move of a single frame.
  lastPosition = knife->Position();
}

void MicrobladingStep::Update() {
  if (triggerAnim && m_knifeHead) {
    // The share is capped at 1, so that a long frame lands on the target rather than beyond it.
    const float t = std::min(platform::Time::DeltaTime() * kHeadTiltRate, 1.0f);
    const platform::Quaternion to =
        platform::EulerToQuat(platform::Vector3(-90.0f, 0.0f, -0.5f * targetAngle));
    m_knifeHead->SetLocalRotation(platform::QuatLerp(m_knifeHead->LocalRotation(), to, t));
  }
  if (StepEnable) {
    if (PlayerControl* face = PlayerControl::Instance()) {
      face->DoRotate(m_Knife.Get(), kHeadTurnOffset);
    }
  }
}

void MicrobladingStep::OnNextButtonClick(CommonButton* /*button*/) {
  if (GameAction::GameStepComplete.HasHandlers()) {
    // The argument names the step to come, just as CullStep ends by raising Microblading.
    GameAction::GameStepComplete.Raise(GameStep::Cream);
  }
}

}  // namespace game
