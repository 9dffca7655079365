/*
 * Plays the hand demonstration as a routine that starts tweens and then waits by the clock, not
 * for their completion. Each wait outlasts its tween: 1.2 s for 1.0 s, then 0.6 s for 0.4 s. The
 * caller resumes after about 1.8 s, while the retreat runs on for another second and hides the
 * object through its callback.
 */
#include "game/sculpt/hand_anim.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/math/rotation.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {
constexpr float kSpreadSeconds = 1.0f;
constexpr double kSpreadWait = 1.2;
constexpr float kPressDepth = 0.003f;
constexpr float kPressSeconds = 0.4f;
constexpr double kPressWait = 0.6;
constexpr float kRetreatDepth = 0.5f;
constexpr float kRetreatSeconds = 1.0f;
}  // namespace

platform::Routine HandAnim::ShowHandAnim(platform::Handle<LineView> pTarget) {
  platform::Transform* p0 = pTarget ? pTarget->GetPoint(0) : nullptr;
  platform::Transform* p1 = pTarget ? pTarget->GetPoint(1) : nullptr;
  if (p0 == nullptr || p1 == nullptr) {
    platform::Log::Error("HandAnim->ShowHandAnim: the line needs two points");
    co_return;
  }
  platform::Handle<platform::Transform> self = GetTransform();
  // Leftover tweens would pull the object and hands away from the new placement.
  platform::Tweens::KillTarget(self.Get());
  if (leftHand) platform::Tweens::KillTarget(leftHand.Get());
  if (rightHand) platform::Tweens::KillTarget(rightHand.Get());
  const platform::Vector3 from = p0->Position();
  const platform::Vector3 to = p1->Position();
  const platform::Vector3 along = to - from;
  // A zero-length line has no direction: the hands keep the orientation they had.
  if (glm::length(along) > 1e-6f) {
    self->SetRotation(platform::FromToRotation(platform::Vector3(1, 0, 0), along));
  }
  // Zero local offsets put both hands on this object, so moving it to the midpoint makes them
  // spread from there.
  if (leftHand) leftHand->SetLocalPosition({0, 0, 0});
  if (rightHand) rightHand->SetLocalPosition({0, 0, 0});
  self->SetPosition((from + to) * 0.5f);
  if (leftHand) platform::Tweens::Move(leftHand.Get(), from, kSpreadSeconds);
  if (rightHand) platform::Tweens::Move(rightHand.Get(), to, kSpreadSeconds);
  co_await platform::WaitForSeconds(kSpreadWait);

  // The object may be destroyed during a wait, so the handle is tested before use.
  if (!self) co_return;
  const float z0 = self->LocalPosition().z;
  platform::Tweens::LocalMoveZ(self.Get(), z0 + kPressDepth, kPressSeconds);
  co_await platform::WaitForSeconds(kPressWait);

  if (!self) co_return;
  // Measured from z0, not from the pressed position: the move runs from z0 + 0.003 to z0 - 0.5.
  platform::Tweens::LocalMoveZ(self.Get(), z0 - kRetreatDepth, kRetreatSeconds).OnComplete([self] {
    if (self) self->GetGameObject()->SetActive(false);
  });
}

}  // namespace game
