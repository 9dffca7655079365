/*
 * Moves the object from Update and sweeps its box from an engine hook on the fixed step. OnEnable
 * registers the hook and OnDisable removes it, with fixedHook_ at 0 standing for none registered.
 * Start supplies the speed, distance and collider that the two paths use.
 */
#include "game/sculpt/example.h"

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene/transform.h"

namespace game {

void Example::OnEnable() {
  platform::Engine* engine = platform::Engine::Current();
  if (engine == nullptr || fixedHook_ != 0) return;
  // The engine runs a copy of its hook list, so a hook removed during the phase may still be
  // called once: the handle makes that call a no-op.
  platform::Handle<Example> self = this;
  fixedHook_ = engine->AddPhaseHook(platform::FramePhase::FixedStep, [self] {
    if (self) self->FixedStep();
  });
}

void Example::OnDisable() {
  if (fixedHook_ == 0) return;
  if (platform::Engine* engine = platform::Engine::Current()) engine->RemovePhaseHook(fixedHook_);
  // Back to 0 so that the next OnEnable passes its guard and registers again.
  fixedHook_ = 0;
}

void Example::Start() {
  m_MaxDistance = 300.0f;
  m_Speed = 20.0f;
  m_Collider = GetComponent<platform::BoxCollider>();
}

void Example::Update() {
  const platform::InputState& input = platform::Engine::Current()->Input();
  GetTransform()->Translate(
      {input.GetAxis("Horizontal") * m_Speed, 0.0f, input.GetAxis("Vertical") * m_Speed},
      platform::Space::Self);
}

void Example::FixedStep() {
  // The hook exists from OnEnable on, so a fixed step can come before Start has set the distance
  // and the collider.
  if (!Started() || !m_Collider) return;
  platform::Transform* transform = GetTransform();
  auto found = platform::Physics::BoxCast(transform->TransformPoint(m_Collider->Center()),
                                          m_Collider->Size(), transform->Forward(),
                                          transform->Rotation(), m_MaxDistance);
  m_HitDetect = found.has_value();
  // A miss stores an empty hit, so no collider from an earlier step remains.
  m_Hit = found.value_or(platform::RaycastHit{});
  if (m_HitDetect && m_Hit.collider) {
    platform::Log::Info("Hit : " + m_Hit.collider->GetGameObject()->Name());
  }
}

}  // namespace game
