// A collider's shape in world terms: what the physics world builds its collision object from.
#pragma once

#include "platform/math/rotation.h"

namespace platform {

class MeshShape;

struct ColliderShape {
  enum class Kind { None, Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::None;
  // Box, sphere and capsule: the world centre. Mesh: the object's world position.
  Vector3 center{0, 0, 0};
  // World rotation (the box's axes, the capsule's frame, the mesh's orientation).
  Quaternion rotation{1, 0, 0, 0};
  // Box: half its world size along its own axes.
  Vector3 halfExtents{0, 0, 0};
  // Sphere and capsule radius in world units.
  float radius = 0.0f;
  // Capsule: half the distance between the centres of its two end spheres (0: a sphere).
  float halfSegment = 0.0f;
  // Capsule: its long axis in its own frame, 0 x, 1 y, 2 z.
  int axis = 1;
  // Mesh: the object's world scale and the triangles (owned by the mesh collider).
  Vector3 scale{1, 1, 1};
  const MeshShape* mesh = nullptr;

  // The capsule's end-sphere centres in world space.
  Vector3 SegmentStart() const;
  Vector3 SegmentEnd() const;

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace platform
