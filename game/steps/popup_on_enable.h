// Plays the popup animation of its object (PopupAnim) each time the object is shown, so a popup
// that game code merely switches on still opens with its scale and fade.
#pragma once

#include <memory>

#include "platform/scene/behaviour.h"

namespace game {

class PopupOnEnable : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

 protected:
  void OnEnable() override;
};

}  // namespace game
