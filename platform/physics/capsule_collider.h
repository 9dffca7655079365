// A capsule collider: a cylinder with hemispherical ends of `Radius` around `Center` (local
// space; both settings come from RoundCollider), lying along the local axis `Direction` (0 x,
// 1 y, 2 z). `Height` is the full length, ends included; a height below twice the radius gives a
// sphere.
#pragma once

#include "platform/physics/round_collider.h"

namespace platform {

class CapsuleCollider : public RoundCollider {
 public:
  CapsuleCollider() : RoundCollider("CapsuleCollider") {}
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // Default 2; negative or non-finite values are refused with an error naming the object.
  float Height() const { return height_; }
  void SetHeight(float height);
  // Default 1 (y); values other than 0, 1, 2 are refused with an error naming the object.
  int Direction() const { return direction_; }
  void SetDirection(int direction);

  ColliderShape WorldShape() const override;

 protected:
  void FitTo(Mesh& mesh, Vector3 min, Vector3 max) override;

 private:
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform
