// What a ray cast or box sweep found.
#pragma once

#include "platform/core/object.h"
#include "platform/math/rotation.h"

namespace platform {

class Collider;

struct RaycastHit {
  // Ray casts: where the ray enters the collider. Box sweeps: a contact point between the swept
  // box at `distance` and the collider.
  Vector3 point{0, 0, 0};
  // Unit surface normal at the hit, facing back along the ray or sweep.
  Vector3 normal{0, 0, 0};
  // From the ray's origin (or the sweep's start centre) along the direction, in world units.
  float distance = 0.0f;
  Handle<Collider> collider;
  // Mesh colliders: the hit triangle (its position in the triangle list / 3); else -1.
  int triangleIndex = -1;
  // Mesh colliders hit by a ray: the weights of the triangle's three corners at the hit and the
  // texture coordinate interpolated with them (zero when the mesh has no uv); else zero.
  Vector3 barycentricCoordinate{0, 0, 0};
  Vector2 textureCoord{0, 0};
};

}  // namespace platform
