/*
 * Keeps a box in local space, set by hand or fitted to a mesh, and converts it to world terms on
 * request.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace platform {

void BoxCollider::SetCenter(Vector3 center) {
  SetShapeSetting(center_, center);
}

void BoxCollider::SetSize(Vector3 size) {
  if (!UsableLength(size.x) || !UsableLength(size.y) || !UsableLength(size.z)) {
    RefuseLength("BoxCollider", "size", ToText(size));
    return;
  }
  SetShapeSetting(size_, size);
}

void BoxCollider::FitTo(Mesh&, Vector3 min, Vector3 max) {
  // Bounds from (-1, 0, 0) to (3, 2, 2) give centre (1, 1, 1) and size (4, 2, 2).
  center_ = (min + max) * 0.5f;
  size_ = max - min;
  ShapeChanged();
}

ColliderShape BoxCollider::WorldShape() const {
  const Transform* t = GetTransform();
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.center = t->TransformPoint(center_);
  shape.rotation = t->Rotation();
  // A size of 2 under scale -3 gives half extent 3.
  shape.halfExtents = glm::abs(size_ * t->LossyScale()) * 0.5f;
  return shape;
}

}  // namespace platform
