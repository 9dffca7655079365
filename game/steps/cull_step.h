// The culling step: the player shaves the stray brow hairs off with the razor.
//
// When invoked the customer closes her eyes, short levels (three entries or fewer) show the
// range marker, every hair of the face model's first stray-hair root gets a box collider, and
// the razor slides in from world x kRazorStartX to kRazorLocalPosition (kRazorSlideSeconds). Each
// drag frame removes the one object the razor's cast reports (deactivating it, with a puff where
// it was, destroyed kPuffSeconds later); once at most kHairsLeftToComplete hairs of the root are
// left, every stray-hair root disappears and GameStepComplete(Microblading) is raised. While the
// step is the active one the head turns slightly with the finger.
#pragma once

#include <memory>

#include "game/flow/dragable_model.h"
#include "game/flow/step_base.h"
#include "game/sculpt/collider_cast_trigger.h"
#include "platform/render/particle_system.h"
#include "platform/scene/transform.h"

namespace game {

class CullStep : public StepBase {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<DragableModel> m_Razor;
  platform::Handle<ColliderCastTrigger> m_castTrigger;
  // Template of the puff; its copy is made active, so the template may be kept inactive.
  platform::Handle<platform::ParticleSystem> Effect;
  platform::Handle<platform::GameObject> m_rangeDec;
  platform::Handle<platform::Transform> m_cullingObj;
  int32_t TotalCount = 0;

  GameStep Step() const override { return GameStep::Culling; }
  void OnStepInvoke() override;
  void OnStepOver() override;

  // The number of direct children of `pTarget` whose own active flag is set (0 for none).
  static int32_t GetActiveChildren(const platform::Transform* pTarget);

  // Where the razor slides to (local space) and how long it takes.
  static constexpr platform::Vector3 kRazorLocalPosition{0.027f, -0.0192f, 0.378f};
  static constexpr float kRazorSlideSeconds = 0.053f;
  static constexpr float kRazorStartX = 1.0f;
  static constexpr int32_t kHairsLeftToComplete = 5;
  static constexpr float kPuffSeconds = 1.0f;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnDrag(int32_t pState);
};

}  // namespace game
