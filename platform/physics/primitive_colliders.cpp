// Box, sphere and capsule colliders: their settings and world shapes.
#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

// A component without an object gets a placeholder name, so a refused value can still be reported.
std::string OwnerName(const Component& c) {
  return c.GetGameObject() ? c.GetGameObject()->Name() : std::string("(no object)");
}

// Zero passes, while negative values, NaN and infinities do not. The finite test is needed because
// positive infinity would pass the comparison.
bool UsableLength(float value) { return std::isfinite(value) && value >= 0.0f; }

void Refuse(const char* type, const Component& c, const char* what, const std::string& value) {
  Log::Error(Format("{0}: {1} {2} on [{3}] must be finite and not negative; kept the old value",
                    type, what, value, OwnerName(c)));
}

}  // namespace

// ---- BoxCollider

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
  ShapeSet();
}

void BoxCollider::SetSize(Vector3 size) {
  // All three components are checked before the store, so one bad component leaves the whole old
  // size in place.
  if (!UsableLength(size.x) || !UsableLength(size.y) || !UsableLength(size.z)) {
    Refuse("BoxCollider", *this, "size", ToText(size));
    return;
  }
  size_ = size;
  ShapeChanged();
  ShapeSet();
}

// Writes the fields directly and calls ShapeChanged but not ShapeSet, unlike the setters. Corners
// (0, 0, 0) and (2, 4, 2) give centre (1, 2, 1) and size (2, 4, 2).
void BoxCollider::FitTo(Mesh&, Vector3 min, Vector3 max) {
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
  // The absolute value keeps the half extents from going negative under a mirroring scale: size
  // (2, 1, 1) at scale (-1, 2, 1) gives (1, 1, 0.5).
  shape.halfExtents = glm::abs(size_ * t->LossyScale()) * 0.5f;
  return shape;
}

// ---- SphereCollider

void SphereCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
  ShapeSet();
}

void SphereCollider::SetRadius(float radius) {
  if (!UsableLength(radius)) {
    Refuse("SphereCollider", *this, "radius", ToText(radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
  ShapeSet();
}

void SphereCollider::FitTo(Mesh&, Vector3 min, Vector3 max) {
  Vector3 extents = (max - min) * 0.5f;
  center_ = (min + max) * 0.5f;
  // Half the longest side: sides 2, 4 and 6 give radius 3, so the corners of the bounds can still
  // lie outside the sphere.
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
  // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, -3, 2)
  // becomes 1.5.
  shape.radius = radius_ * std::max({scale.x, scale.y, scale.z});
  return shape;
}

// ---- CapsuleCollider

void CapsuleCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
  ShapeSet();
}

void CapsuleCollider::SetRadius(float radius) {
  if (!UsableLength(radius)) {
    Refuse("CapsuleCollider", *this, "radius", ToText(radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
  ShapeSet();
}

void CapsuleCollider::SetHeight(float height) {
  if (!UsableLength(height)) {
    Refuse("CapsuleCollider", *this, "height", ToText(height));
    return;
  }
  height_ = height;
  ShapeChanged();
  ShapeSet();
}

void CapsuleCollider::SetDirection(int direction) {
  // WorldShape uses the direction to index the scale vector, so anything outside 0 to 2 must never
  // be stored.
  if (direction < 0 || direction > 2) {
    Log::Error(Format("CapsuleCollider: direction {0} on [{1}] is not 0, 1 or 2; kept {2}",
                      direction, OwnerName(*this), direction_));
    return;
  }
  direction_ = direction;
  ShapeChanged();
  ShapeSet();
}

void CapsuleCollider::FitTo(Mesh&, Vector3 min, Vector3 max) {
  Vector3 size = max - min;
  center_ = (min + max) * 0.5f;
  // Picks the longest side as the axis; on a tie y beats x and z, and z beats x. Size (1, 4, 2)
  // gives direction 1, height 4 and radius 1.
  direction_ = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y >= size.z ? 1 : 2);
  height_ = size[direction_];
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
  // The height includes both round caps, so the radius comes off each half: height 2 and radius
  // 0.5 leave 0.5. When the scaled radius exceeds half the height, the clamp to zero leaves a
  // sphere.
  shape.halfSegment = std::max(0.0f, height_ * along * 0.5f - shape.radius);
  return shape;
}

}  // namespace platform
