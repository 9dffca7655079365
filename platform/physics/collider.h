// Colliders: the shapes that ray casts, box sweeps, trigger notifications and collider pointer
// events see.
//
// A collider takes part while it is enabled and its object is active in the hierarchy (from its
// OnEnable to its OnDisable); at any other time no query sees it. It follows its object's world
// position, rotation and scale and its layer; changes show in the next query or fixed step.
// Scale: a box scales per axis; a sphere's radius by the largest of the three; a capsule's
// radius by the larger of the two scales across its axis and its height by the scale along it;
// a mesh by all three. Primitives take negative scales by their size; a negative scale mirrors
// a mesh.
//
// Fitting: a collider added to an object that has a mesh (its MeshFilter's, else its
// SkinnedMeshRenderer's) fits itself to the mesh when it wakes, unless its shape was set first:
// a box takes the mesh's local bounds, a sphere their centre and largest half extent, a capsule
// their centre, longest axis and the larger half extent across it, a mesh collider the mesh.
// Copies (instantiation) keep the settings they were copied with.
//
// A trigger collider is found by queries only when they ask for triggers (Physics::Raycast's
// QueryTriggerInteraction) and reports overlaps to the behaviours of both objects
// (TriggerListener).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/physics/collider_shape.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/bounds.h"
#include "platform/scene/component.h"

namespace platform {

class Mesh;
class PhysicsWorld;

class Collider : public Component {
 public:
  Collider() = default;
  // Copies the settings; the copy joins the physics world when it is enabled.
  Collider(const Collider& other);
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);

  // The world axis-aligned box around the collider; empty (centre and size zero) while it does
  // not take part. A mesh collider's box is the box around its turned and scaled local box.
  Bounds GetBounds() const;

  // The nearest hit of a ray against this collider alone, whatever its layer or trigger flag;
  // none while it does not take part. `direction` need not be unit length; a zero direction
  // is an error and gives none.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const;

  // The collider's shape in its object's current world pose.
  virtual ColliderShape WorldShape() const = 0;

  // True while the collider takes part in queries.
  bool InPhysicsWorld() const { return physics_ != nullptr; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Subclasses call this when a setting that changes the shape changed.
  void ShapeChanged() { ++shapeVersion_; }
  // Subclasses call this when the shape is set explicitly: no fitting at wake-up.
  void ShapeSet() { fitPending_ = false; }
  // An explicit shape setting of a subclass: stores `value`, then ShapeChanged and ShapeSet.
  template <class T>
  void SetShapeSetting(T& setting, T value) {
    setting = value;
    ShapeChanged();
    ShapeSet();
  }
  // Fits the shape to the object's mesh (see above); `min`..`max` are the mesh's local bounds.
  virtual void FitTo(Mesh& mesh, Vector3 min, Vector3 max) = 0;
  // The physics world this collider is in, or null.
  PhysicsWorld* Physics() const { return physics_; }
  // The object's name, for messages.
  std::string ObjectName() const;
  // Sizes are usable when finite and not negative; RefuseLength logs the refusal of one.
  static bool UsableLength(float value);
  void RefuseLength(const char* type, const char* what, const std::string& value) const;

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  bool fitPending_ = true;
  PhysicsWorld* physics_ = nullptr;
  uint64_t shapeVersion_ = 1;
};

}  // namespace platform
