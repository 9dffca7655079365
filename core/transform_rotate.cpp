/*
 * Builds a unit vector from the chosen axis and scales it into this frame's Euler step.
 */
#include "core/transform_rotate.h"

#include "platform/time/time.h"

namespace core {

void TransformRotate::Update() {
  platform::Vector3 euler(0, 0, 0);
  switch (axis) {
    case AroundAxis::X:
      euler.x = 1;
      break;
    case AroundAxis::Y:
      euler.y = 1;
      break;
    case AroundAxis::Z:
      euler.z = 1;
      break;
    // Non or an unlisted value leaves the rotation alone.
    default:
      return;
  }
  // Speed 10 over a 0.02 s frame turns 0.2 degrees.
  GetTransform()->Rotate(euler * (speed * platform::Time::DeltaTime()), relativeTo);
}

}  // namespace core
