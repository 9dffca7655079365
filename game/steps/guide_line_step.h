// The guide-line step: shows the stroke sequence while GuideLine is the announced step.
//
// When invoked it activates the controller, offers the current stroke and has the customer close
// her eyes; when over it deactivates the controller. The controller raises the step's completion.
#pragma once

#include <memory>

#include "game/flow/step_base.h"
#include "game/sculpt/guide_line_control.h"

namespace game {

class GuideLineStep : public StepBase {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<GuideLineControl> m_guideLineControl;

  GameStep Step() const override { return GameStep::GuideLine; }
  void OnStepInvoke() override;
  void OnStepOver() override;
};

}  // namespace game
