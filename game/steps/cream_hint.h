// The cream step's hint follows its tool: it asks for the pencil until the step switches to the
// sponge, then for the sponge. It drives the localized text view on its own object by changing
// the view's key, so the hint stays in the player's language.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/scene/behaviour.h"

namespace game {

class CreamStep;

class CreamHint : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<CreamStep> Step;
  std::string PencilKey = "step_cream_hint";
  std::string SpongeKey = "step_cream_sponge_hint";

 protected:
  void LateUpdate() override;
};

}  // namespace game
