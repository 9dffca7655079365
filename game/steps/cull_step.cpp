/*
 * Lets the razor clear stray hairs until few enough are left. Invoking the step picks the hair
 * root and makes its children hittable; from then on each drag frame asks the razor's cast for one
 * object and hides it. The hairs' own active flags are the only record of progress, so the end is
 * found by counting them afresh after each hit, and LevelScorer derives its number of cut hairs
 * from the same flags.
 */
#include "game/steps/cull_step.h"

#include "core/transform_extensions.h"
#include "game/common/load_tool.h"
#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/player_control.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace game {

void CullStep::Start() {
  if (m_Razor) m_Razor->OnDrag.Subscribe(this, &CullStep::OnDrag);
}

void CullStep::OnDestroy() {
  if (m_Razor) m_Razor->OnDrag.Unsubscribe(this, &CullStep::OnDrag);
  StepBase::OnDestroy();
}

void CullStep::OnStepInvoke() {
  StepBase::OnStepInvoke();
  PlayerControl* face = PlayerControl::Instance();
  if (face != nullptr && !face->IsPlaying("eye_close")) face->Play("eye_close");

  GameManager* manager = GameManager::instance();
  // Without a manager or a step list the level does not count as short, and the marker is left as
  // it was.
  const bool shortLevel =
      manager != nullptr && manager->StepList != nullptr && manager->StepList->size() <= 3;
  if (shortLevel && m_rangeDec) m_rangeDec->SetActive(true);

  if (face != nullptr && !face->CullingEyeBrows.empty() && face->CullingEyeBrows[0]) {
    m_cullingObj = face->CullingEyeBrows[0];
    TotalCount = m_cullingObj->ChildCount();
    // A progress note, not a fault: logged as information so that runs count no error for it.
    platform::Log::Info(platform::Format("------child Count:{0}", TotalCount));
    for (platform::Transform* hair : m_cullingObj->Children()) {
      LoadTool::GetOrAddComponent<platform::BoxCollider>(hair->GetGameObject());
    }
  }

  if (m_Razor) {
    platform::Transform* razor = m_Razor->GetTransform();
    m_Razor->GetGameObject()->SetActive(true);
    core::TransformExtensions::SetPosX(razor, kRazorStartX);
    platform::Tweens::LocalMove(razor, kRazorLocalPosition, kRazorSlideSeconds)
        .SetEase(platform::Ease::Linear);
  }
}

void CullStep::OnStepOver() {
  StepBase::OnStepOver();
  if (m_rangeDec) m_rangeDec->SetActive(false);
  if (m_Razor) m_Razor->GetGameObject()->SetActive(false);
}

void CullStep::Update() {
  if (!StepEnable) return;
  if (PlayerControl* face = PlayerControl::Instance()) face->DoRotate(m_Razor.Get(), 6.0f);
}

void CullStep::OnDrag(int32_t pState) {
  // The razor is shown only by this step, but a drag reaching here after completion (the same
  // frame's handlers) must not complete twice.
  if (pState != DragState::Drag || !StepEnable || !m_castTrigger) return;
  platform::RaycastHit hit;
  if (!m_castTrigger->CastCollider(hit) || !hit.collider) return;
  platform::GameObject* hitObject = hit.collider->GetGameObject();

  if (Effect) {
    if (platform::GameObject* puff = LoadTool::Instantiate(Effect->GetGameObject())) {
      puff->GetTransform()->SetPosition(hitObject->GetTransform()->Position());
      puff->SetActive(true);
      platform::Destroy(puff, kPuffSeconds);
    }
  }
  // Hiding comes before the count, so the hair just cut is no longer included: of 20 hairs the
  // 15th cut leaves 5 and ends the step. The hair stays a child of its root, which keeps it
  // countable against TotalCount.
  hitObject->SetActive(false);

  if (GetActiveChildren(m_cullingObj.Get()) <= kHairsLeftToComplete) {
    if (PlayerControl* face = PlayerControl::Instance()) face->RemoveCull();
    GameAction::GameStepComplete.Raise(GameStep::Microblading);
  }
}

int32_t CullStep::GetActiveChildren(const platform::Transform* pTarget) {
  if (pTarget == nullptr) return 0;
  int32_t count = 0;
  for (const platform::Transform* child : pTarget->Children()) {
    // Only the child's own flag matters, so hiding the root itself does not change the count.
    if (child->GetGameObject()->ActiveSelf()) ++count;
  }
  return count;
}

}  // namespace game
