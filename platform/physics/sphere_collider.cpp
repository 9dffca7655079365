/*
 * Fits a sphere to mesh bounds and turns its local settings into a world shape, reading the
 * transform at each WorldShape call.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace platform {

void SphereCollider::FitTo(Mesh&, Vector3 min, Vector3 max) {
  Vector3 extents = (max - min) * 0.5f;
  center_ = (min + max) * 0.5f;
  radius_ = std::max({extents.x, extents.y, extents.z});
  ShapeChanged();
}

ColliderShape SphereCollider::WorldShape() const {
  const Transform* t = GetTransform();
  Vector3 scale = glm::abs(t->LossyScale());
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.center = t->TransformPoint(center_);
  shape.rotation = t->Rotation();
  // Absolute scales keep the radius from turning negative when the object is mirrored.
  shape.radius = radius_ * std::max({scale.x, scale.y, scale.z});
  return shape;
}

}  // namespace platform
