// Lays the active direct children of its rect out in one centred row, `Spacing` reference
// pixels apart (centre to centre), each frame after the game code ran, so children added at any
// time (progress points made from a template) line up by the next drawn frame.
#pragma once

#include <memory>

#include "platform/scene/behaviour.h"

namespace game {

class RowLayout : public platform::Behaviour {
 public:
  RowLayout() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  float Spacing = 64.0f;

  // Places the children now.
  void Arrange();

 protected:
  void Start() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
};

}  // namespace game
