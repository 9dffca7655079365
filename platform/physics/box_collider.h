// A box collider: a box of `Size` around `Center`, both in the object's local space.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  // Full size along the local axes, default (1, 1, 1). A negative or non-finite size is refused
  // with an error naming the object.
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size);

  ColliderShape WorldShape() const override;

 protected:
  void FitTo(Mesh& mesh, Vector3 min, Vector3 max) override;

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

}  // namespace platform
