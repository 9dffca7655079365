// Shows a set of scene objects exactly while one step is the announced one: each announcement
// of GameAction::GameStep activates HandleObjects when it names Step and deactivates them
// otherwise. Listens from its creation to its destruction. Objects already destroyed are
// skipped.
#pragma once

#include <memory>
#include <vector>

#include "game/flow/game_step.h"
#include "platform/scene/behaviour.h"

namespace game {

class CommonStepView : public platform::Behaviour {
 public:
  CommonStepView() = default;
  CommonStepView(const CommonStepView&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::vector<platform::Handle<platform::GameObject>> HandleObjects;
  GameStep Step = GameStep::Start;

  // Handler of GameAction::GameStep.
  void OnTriggerStep(GameStep mStep);
  void HandleTarget(bool enable);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
