// What the sphere and the capsule collider share: a radius around `Center` (local space), and
// their setters. Add a SphereCollider or a CapsuleCollider; this base is not a collider of its
// own.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class RoundCollider : public Collider {
 public:
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  // Default 0.5. A negative or non-finite radius is refused with an error naming the collider
  // type and the object.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  // `typeName` names the collider in errors ("SphereCollider"); it must outlive the collider.
  explicit RoundCollider(const char* typeName) : typeName_(typeName) {}

  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;

 private:
  const char* typeName_;
};

}  // namespace platform
