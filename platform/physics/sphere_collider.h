// A sphere collider: a sphere of `Radius` around `Center` (local space).
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  // Default 0.5. A negative or non-finite radius is refused with an error naming the object.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape WorldShape() const override;

 protected:
  void FitTo(Mesh& mesh, Vector3 min, Vector3 max) override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace platform
