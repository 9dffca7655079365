// A half-line from an origin along a unit direction.
#pragma once

#include <glm/glm.hpp>

#include "platform/math/rotation.h"

namespace platform {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length (normalised on construction)

  Ray() = default;
  Ray(Vector3 origin, Vector3 direction)
      : origin(origin),
        direction(glm::length(direction) > 0 ? glm::normalize(direction) : direction) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
