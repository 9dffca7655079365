/*
 * Keeps a capsule as centre, radius, full height and axis index, and derives the world radius and
 * core segment from them on request.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace platform {

void CapsuleCollider::SetHeight(float height) {
  if (!UsableLength(height)) {
    RefuseLength("CapsuleCollider", "height", ToText(height));
    return;
  }
  SetShapeSetting(height_, height);
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) {
    Log::Error(Format("CapsuleCollider: direction {0} on [{1}] is not 0, 1 or 2; kept {2}",
                      direction, ObjectName(), direction_));
    return;
  }
  SetShapeSetting(direction_, direction);
}

void CapsuleCollider::FitTo(Mesh&, Vector3 min, Vector3 max) {
  Vector3 size = max - min;
  center_ = (min + max) * 0.5f;
  // Ties prefer y, then z: a cube gets 1, and x is chosen only when strictly longer than both
  // others.
  direction_ = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y >= size.z ? 1 : 2);
  height_ = size[direction_];
  // The two modulo indices are the axes across the capsule. Size (1, 4, 2) gives direction 1,
  // height 4 and radius 1.
  radius_ = 0.5f * std::max(size[(direction_ + 1) % 3], size[(direction_ + 2) % 3]);
  ShapeChanged();
}

ColliderShape CapsuleCollider::WorldShape() const {
  const Transform* t = GetTransform();
  Vector3 scale = glm::abs(t->LossyScale());
  float along = scale[direction_];
  float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.center = t->TransformPoint(center_);
  shape.rotation = t->Rotation();
  shape.axis = direction_;
  shape.radius = radius_ * across;
  // Height 2 and radius 0.5 at scale 1 leave 0.5; the clamp turns a too short capsule into a
  // sphere.
  shape.halfSegment = std::max(0.0f, height_ * along * 0.5f - shape.radius);
  return shape;
}

}  // namespace platform
