// Spins its object every frame by `speed` degrees per second of game time about one axis, of the
// world or of the object itself.
#pragma once

#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/transform.h"

namespace core {

class TransformRotate : public platform::Behaviour {
 public:
  enum class AroundAxis : int32_t { Non = 0, X = 1, Y = 2, Z = 3 };

  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  float speed = 10.0f;
  AroundAxis axis = AroundAxis::Y;
  platform::Space relativeTo = platform::Space::World;

 protected:
  void Update() override;
};

}  // namespace core
