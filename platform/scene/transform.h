// Transforms: local pose, parent and ordered children, world pose and matrices.
//
// The world pose is cached and recomputed on demand after any change up the chain.
// Re-parenting keeps either the world pose or the local values, as asked.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/scene/component.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);
  ~Transform() override;

  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // Local pose, relative to the parent.
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);
  void SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale);

  // World pose.
  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // World scale as far as a matrix without skew can say (products of the local scales).
  Vector3 LossyScale() const;

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  // Rotation only.
  Vector3 TransformDirection(Vector3 direction) const;
  Vector3 InverseTransformDirection(Vector3 direction) const;
  // Rotation and scale.
  Vector3 TransformVector(Vector3 vector) const;
  Vector3 InverseTransformVector(Vector3 vector) const;

  void Translate(Vector3 offset, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3(0, 1, 0));

  // Hierarchy. Pointers returned here are valid until the hierarchy next changes.
  Transform* Parent() const { return parent_; }
  // Attaches under `parent` (null: scene root), last among its children. With
  // `keepWorldPose` the world pose stays, else the local values stay.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;

  // Counts changes to the world pose of this transform, for systems that cache derived data.
  uint64_t ChangeCount() const { return changeCount_; }

 private:
  friend class GameObject;
  friend class World;

  void MarkDirty();
  void Unlink();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 localToWorld_{1.0f};
  mutable bool dirty_ = true;
  uint64_t changeCount_ = 0;
};

}  // namespace platform
