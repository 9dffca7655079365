#include "platform/physics/round_collider.h"

#include "platform/core/format.h"

namespace platform {

void RoundCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
  ShapeSet();
}

void RoundCollider::SetRadius(float radius) {
  if (!UsableLength(radius)) {
    RefuseLength(typeName_, "radius", ToText(radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
  ShapeSet();
}

}  // namespace platform
