// The cream step: the player builds the cream layer over the brow with the pencil, then wipes it
// down with the sponge.
//
// When invoked the layer and the pencil appear, the layer is prepared (once; later invocations
// keep its shape) and the entry routine runs: the pencil stays locked for kLockSeconds, then the
// layer and the pencil slide to kEntryLocalPosition while the pencil turns to kPencilLocalEuler
// and the step's camera slides to local x kCameraLocalX (kEntrySeconds, linear); kSettleSeconds
// later the pencil unlocks and the layer is re-parented under the face model, keeping its world
// pose, so that it turns with the head.
//
// Each pencil drag frame whose tip cast hits sculpts the layer under it; at progression
// kPencilDoneProgression the pencil is switched off and leaves (kPencilLeaveSeconds), the
// finished eyebrow replaces the painted strokes and the sponge comes in from local x
// kOffScreenLocalX to kSpongeLocalX (kSpongeEnterSeconds). Each sponge drag frame that hits
// wipes the layer, fades the guide-line overlay (alpha 1 - clamp01(2p) for wiping progress p) and,
// at p kSpongeDoneProgression, raises GameStepComplete(Final) once per invocation when someone
// listens. Presses, releases and casts that hit nothing change nothing. While the step is the
// active one the head turns by up to kHeadTurnDegrees with the finger on whichever tool is shown.
// When over, the layer and both tools are hidden. A later invocation starts over: the pencil works
// again and may switch again, the sponge waits hidden, and the entry routine restarts (one left
// running would unlock the pencil early); the layer first goes back under the parent it slid in
// from, where it is, so that its slide again ends at the working spot rather than at those
// values on the head.
#pragma once

#include <memory>

#include "game/flow/dragable_model.h"
#include "game/flow/step_base.h"
#include "game/sculpt/collider_cast_trigger.h"
#include "game/sculpt/sculptable_mesh.h"
#include "platform/routines/routine.h"
#include "platform/scene/behaviour.h"

namespace game {

class CreamStep : public StepBase {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<SculptableMesh> _sculptableMesh;
  platform::Handle<DragableModel> m_pencil;
  // The cast at the pencil's tip.
  platform::Handle<ColliderCastTrigger> m_HitPoint;
  // Pencil brush radius in VP units.
  float m_brushSize = 0.1f;
  platform::Handle<DragableModel> m_sponge;
  platform::Handle<ColliderCastTrigger> m_spongeTrigger;

  GameStep Step() const override { return GameStep::Cream; }
  void OnStepInvoke() override;
  void OnStepOver() override;

  // The entry routine started by OnStepInvoke.
  platform::Routine PlayEnterAnim();
  // Puts the pencil away and brings the sponge in; does nothing after the first call of an
  // invocation.
  void SwitchToSponge();
  // True from the switch to the sponge until the next invocation.
  bool SwitchedToSponge() const { return switched_; }

  static constexpr float kPencilStrength = 0.1f;
  static constexpr float kSpongeBrushSize = 0.3f;
  static constexpr float kSpongeStrength = 0.1f;
  static constexpr float kPencilDoneProgression = 0.9f;
  static constexpr float kSpongeDoneProgression = 0.54f;
  // Working spot of the layer and the pencil (local space).
  static constexpr platform::Vector3 kEntryLocalPosition{0.0251f, 0.0072f, 0.3742f};
  static constexpr platform::Vector3 kPencilLocalEuler{-160.0f, 0.0f, 0.0f};
  static constexpr float kCameraLocalX = 0.03f;
  static constexpr float kLockSeconds = 2.0f;
  static constexpr float kEntrySeconds = 0.8f;
  static constexpr float kSettleSeconds = 0.9f;
  static constexpr float kOffScreenLocalX = 1.0f;
  static constexpr float kPencilLeaveSeconds = 0.2f;
  static constexpr float kSpongeLocalX = 0.0535f;
  static constexpr float kSpongeEnterSeconds = 0.3f;
  static constexpr float kHeadTurnDegrees = 6.0f;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnDragPencil(int32_t pState);
  void OnDragSponge(int32_t pState);

  bool switched_ = false;
  bool completed_ = false;
  // The entry routine of the latest invocation; a new invocation replaces it.
  platform::RoutineHandle entry_;
  // The layer's parent before the first invocation put it on the head (none: the scene root).
  platform::Handle<platform::Transform> layerParent_;
  bool layerParentKnown_ = false;
};

}  // namespace game
