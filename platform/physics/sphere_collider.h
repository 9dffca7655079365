// A sphere collider: a sphere of `Radius` around `Center` (local space); both settings come from
// RoundCollider.
#pragma once

#include "platform/physics/round_collider.h"

namespace platform {

class SphereCollider : public RoundCollider {
 public:
  SphereCollider() : RoundCollider("SphereCollider") {}
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  ColliderShape WorldShape() const override;

 protected:
  void FitTo(Mesh& mesh, Vector3 min, Vector3 max) override;
};

}  // namespace platform
