/*
 * Centre and radius setters that store through SetShapeSetting; a radius that UsableLength rejects
 * is reported and the old one stays.
 */
#include "platform/physics/round_collider.h"

#include "platform/core/format.h"

namespace platform {

void RoundCollider::SetCenter(Vector3 center) {
  SetShapeSetting(center_, center);
}

void RoundCollider::SetRadius(float radius) {
  if (!UsableLength(radius)) {
    RefuseLength(typeName_, "radius", ToText(radius));
    return;
  }
  SetShapeSetting(radius_, radius);
}

}  // namespace platform
