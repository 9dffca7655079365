// A capsule collider: a cylinder with hemispherical ends around `Center` (local space), lying
// along the local axis `Direction` (0 x, 1 y, 2 z). `Height` is the full length, ends included;
// a height below twice the radius gives a sphere.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  // Default 0.5; negative or non-finite values are refused with an error naming the object.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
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
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform
