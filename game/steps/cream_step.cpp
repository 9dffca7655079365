/*
 * Runs a two-tool sculpting step on one mesh. Pencil drags raise the main weights until their
 * progression reaches a threshold; then the sponge slides in, and its drags raise the sub-side
 * weights until the step is reported complete. OnStepInvoke resets the two flags, prepares the
 * mesh and starts PlayEnterAnim, which slides the pieces in and unlocks the pencil. The flags
 * switched_ and completed_ gate the drag handlers, so that each stage ends once per invocation.
 */
#include "game/steps/cream_step.h"

#include "game/common/transform_extensions.h"
#include "game/flow/game_action.h"
#include "game/flow/player_control.h"
#include "platform/math/mathf.h"
#include "platform/routines/wait.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

namespace game {

void CreamStep::Start() {
  if (m_pencil) m_pencil->OnDrag.Subscribe(this, &CreamStep::OnDragPencil);
  if (m_sponge) m_sponge->OnDrag.Subscribe(this, &CreamStep::OnDragSponge);
}

void CreamStep::OnDestroy() {
  if (m_pencil) m_pencil->OnDrag.Unsubscribe(this, &CreamStep::OnDragPencil);
  if (m_sponge) m_sponge->OnDrag.Unsubscribe(this, &CreamStep::OnDragSponge);
  StepBase::OnDestroy();
}

void CreamStep::OnStepInvoke() {
  switched_ = false;
  completed_ = false;
  // The stage the layer slides in; the first invocation finds it there, later ones find the
  // layer on the head.
  if (_sculptableMesh && !layerParentKnown_) {
    layerParent_ = _sculptableMesh->GetTransform()->Parent();
    layerParentKnown_ = true;
  }
  if (_sculptableMesh) _sculptableMesh->GetGameObject()->SetActive(true);
  if (m_pencil) {
    m_pencil->GetGameObject()->SetActive(true);
    // A pencil switched off by an earlier invocation's switch to the sponge works again.
    m_pencil->SetEnabled(true);
  }
  if (_sculptableMesh) _sculptableMesh->Prepare();
  // An entry still waiting from an earlier invocation is stopped, so that two of them never move
  // the same objects or unlock the pencil early.
  if (entry_) StopRoutine(entry_);
  entry_ = StartRoutine(PlayEnterAnim());
  StepBase::OnStepInvoke();
}

void CreamStep::OnStepOver() {
  if (_sculptableMesh) _sculptableMesh->GetGameObject()->SetActive(false);
  if (m_pencil) m_pencil->GetGameObject()->SetActive(false);
  if (m_sponge) m_sponge->GetGameObject()->SetActive(false);
  StepBase::OnStepOver();
}

platform::Routine CreamStep::PlayEnterAnim() {
  // Enable stays false through both waits and is set again only after the second.
  if (m_pencil) m_pencil->Enable = false;
  co_await platform::WaitForSeconds(kLockSeconds);

  // An earlier invocation left the layer on the head: it goes back under its stage first (where
  // it is, in the world), so that its slide to the working spot runs in the stage's coordinates.
  if (_sculptableMesh && layerParentKnown_ &&
      _sculptableMesh->GetTransform()->Parent() != layerParent_.Get()) {
    _sculptableMesh->GetTransform()->SetParent(layerParent_.Get(), true);
  }
  if (_sculptableMesh) {
    platform::Tweens::LocalMove(_sculptableMesh->GetTransform(), kEntryLocalPosition, kEntrySeconds)
        .SetEase(platform::Ease::Linear);
  }
  if (m_pencil) {
    platform::Transform* pencil = m_pencil->GetTransform();
    platform::Tweens::LocalMove(pencil, kEntryLocalPosition, kEntrySeconds)
        .SetEase(platform::Ease::Linear);
    platform::Tweens::LocalRotate(pencil, kPencilLocalEuler, kEntrySeconds)
        .SetEase(platform::Ease::Linear);
  }
  if (TriggerCamera) {
    platform::Tweens::LocalMoveX(TriggerCamera->GetTransform(), kCameraLocalX, kEntrySeconds)
        .SetEase(platform::Ease::Linear);
  }
  co_await platform::WaitForSeconds(kSettleSeconds);

  if (m_pencil) m_pencil->Enable = true;
  PlayerControl* face = PlayerControl::Instance();
  if (_sculptableMesh && face != nullptr) {
    // Attached only after the wait, because the slide's target is in the stage's coordinates; from
    // here the layer follows the head's transform as Update turns it.
    _sculptableMesh->GetTransform()->SetParent(face->GetTransform(), true);
  }
}

void CreamStep::Update() {
  if (!StepEnable) return;
  PlayerControl* face = PlayerControl::Instance();
  if (face == nullptr) return;
  // The active flag tells which tool is in use: the pencil's object is switched off once it has
  // left, and the sponge's is switched on at that moment.
  if (m_pencil && m_pencil->GetGameObject()->ActiveSelf()) {
    face->DoRotate(m_pencil.Get(), kHeadTurnDegrees);
  }
  if (m_sponge && m_sponge->GetGameObject()->ActiveSelf()) {
    face->DoRotate(m_sponge.Get(), kHeadTurnDegrees);
  }
}

void CreamStep::OnDragPencil(int32_t pState) {
  if (pState != DragState::Drag || !StepEnable || switched_ || !m_HitPoint || !_sculptableMesh)
    return;
  platform::RaycastHit hit;
  if (!m_HitPoint->CastCollider(hit)) return;
  // The collider is updated too, so it follows the new shape after each stroke that changes a
  // weight.
  _sculptableMesh->ModifyMesh(hit.point, m_brushSize, kPencilStrength, true);
  if (_sculptableMesh->GetProgression() >= kPencilDoneProgression) SwitchToSponge();
}

void CreamStep::SwitchToSponge() {
  if (switched_) return;
  switched_ = true;
  if (!m_pencil) return;
  m_pencil->SetEnabled(false);
  // The completion callback runs after this method has returned, so it captures handles instead of
  // the step itself and tests each one before use.
  platform::Handle<DragableModel> pencil = m_pencil;
  platform::Handle<DragableModel> sponge = m_sponge;
  platform::Tweens::LocalMoveX(m_pencil->GetTransform(), kOffScreenLocalX, kPencilLeaveSeconds)
      .SetEase(platform::Ease::Linear)
      .OnComplete([pencil, sponge] {
        if (PlayerControl* face = PlayerControl::Instance()) face->ShowFinalEyebrow();
        if (pencil) pencil->GetGameObject()->SetActive(false);
        if (!sponge) return;
        sponge->GetGameObject()->SetActive(true);
        platform::Transform* spongeTransform = sponge->GetTransform();
        // The sponge is placed at the x the pencil left to, so its slide begins off screen
        // wherever it stood before.
        TransformExtensions::SetLocal_X(spongeTransform, kOffScreenLocalX);
        platform::Tweens::LocalMoveX(spongeTransform, kSpongeLocalX, kSpongeEnterSeconds)
            .SetEase(platform::Ease::Linear);
      });
}

void CreamStep::OnDragSponge(int32_t pState) {
  if (pState != DragState::Drag || !StepEnable || completed_ || !m_spongeTrigger ||
      !_sculptableMesh)
    return;
  platform::RaycastHit hit;
  if (!m_spongeTrigger->CastCollider(hit)) return;
  _sculptableMesh->SubsideMesh(hit.point, kSpongeBrushSize, kSpongeStrength, true);
  const float progression = _sculptableMesh->GetSubProgression();
  if (PlayerControl* face = PlayerControl::Instance()) {
    // The detail fades twice as fast as the sponge progresses: a progression of 0.25 gives alpha
    // 0.5, and 0.5 or more gives 0.
    face->ControlDetailAlpha(1.0f - platform::Mathf::Clamp01(2.0f * progression));
  }
  // With no handler listening, completed_ stays false and a later drag can still report the step.
  // It is set before Raise, so a drag arriving while the handlers run cannot report it twice.
  if (progression >= kSpongeDoneProgression && GameAction::GameStepComplete.HasHandlers()) {
    completed_ = true;
    GameAction::GameStepComplete.Raise(GameStep::Final);
  }
}

}  // namespace game
