// The microblading step: the player picks a pigment from the colour panel, then draws hair
// strokes on the brow with the knife.
//
// When invoked the colour panel shows, the knife waits at world x kKnifeParkX and the hit point
// under it is off. A pick (GameAction::SelectItem of kind Knife, heard for the whole scene)
// colours the knife's pigment material, the face's final brow, the guide-line overlay and the
// stroke painter, slides the panel to local y kPanelHiddenY and the knife to kKnifeRestPosition
// (kPickSlideSeconds each, linear), and kNextButtonDelaySeconds later pops the next button up
// over kNextButtonPopSeconds (each pick schedules its own pop-up; one that falls after the step
// is over leaves the button hidden). While the knife is dragged the hit point (carrying the
// painter that lays the strokes into the face's paintable textures) is on; the customer winces
// on the first drag frame of every stroke and the knife's head tilts by half the stroke's angle
// from screen-up. On release the hit point goes off and the knife returns to its rest position
// (kReleaseSlideSeconds). The next button raises GameStepComplete(Cream).
#pragma once

#include <memory>

#include "game/flow/dragable_model.h"
#include "game/flow/step_base.h"
#include "game/ui/common_button.h"
#include "platform/paint/painter.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game {

class MicrobladingStep : public StepBase {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::GameObject> m_hitPoint;
  platform::Handle<DragableModel> m_Knife;
  platform::Handle<platform::Material> m_knifeMaterial;
  platform::Handle<platform::GameObject> m_ColorUIPanel;
  platform::Handle<platform::Transform> m_knifeHead;
  platform::Handle<CommonButton> m_nextButton;
  // The painter that draws the strokes (usually on m_hitPoint); takes the picked colour so the
  // strokes are laid in the pigment. May be empty.
  platform::Handle<platform::Painter> m_painter;
  // World units the knife must move between two drag frames to change the stroke direction.
  float MoveThreshold = 0.0005f;
  // From a stroke's first drag frame to its release.
  bool triggerAnim = false;
  platform::Vector3 lastPosition{0.0f, 0.0f, 0.0f};
  // Signed angle (degrees) about world z from screen-up to the stroke; positive toward -x.
  float targetAngle = 0.0f;

  GameStep Step() const override { return GameStep::Microblading; }
  void OnStepInvoke() override;
  void OnStepOver() override;

  // Handlers of the knife's drag, the colour buttons' selection and the next button.
  void OnKnifeDrag(int32_t state);
  void OnSelect(ItemType itemType, int32_t pIndex);
  void OnNextButtonClick(CommonButton* button);

  // The knife's resting place in its parent's space.
  static constexpr platform::Vector3 kKnifeRestPosition{0.0244f, 0.00235f, 0.374f};
  static constexpr float kKnifeParkX = 1.0f;
  static constexpr float kPanelHiddenY = -400.0f;
  static constexpr float kPickSlideSeconds = 0.4f;
  static constexpr float kReleaseSlideSeconds = 0.2f;
  static constexpr float kNextButtonDelaySeconds = 3.0f;
  static constexpr float kNextButtonPopSeconds = 0.4f;
  static constexpr float kHeadTiltRate = 5.0f;
  static constexpr float kHeadTurnOffset = 6.0f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
