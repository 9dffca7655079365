/*
 * Holds what the collider kinds share: fitting to a mesh on waking, joining and leaving the
 * physics world, world bounds and a ray test against one collider. Subclasses supply the geometry
 * through WorldShape and FitTo. A non-null physics_ means the collider takes part, and the enable,
 * disable, bounds and ray code all branch on it.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/mesh_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace platform {

// With fitPending_ false, a copy keeps its copied shape when it wakes. physics_ is not copied, so
// the copy starts outside the physics world.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), fitPending_(false) {}

Collider::~Collider() {
  // OnDisable normally took it out already; the physics world outlives every collider.
  if (physics_ != nullptr) physics_->Remove(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  ShapeChanged();
}

std::string Collider::ObjectName() const {
  return GetGameObject() ? GetGameObject()->Name() : std::string("(no object)");
}

Bounds Collider::GetBounds() const {
  Bounds bounds;
  if (physics_ == nullptr) return bounds;
  const ColliderShape s = WorldShape();
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const glm::mat3 r = glm::mat3_cast(s.rotation);
      bounds.center = s.center;
      // Each column of r is one box axis in world space, and summing their absolute parts gives
      // the reach along each world axis. A box with half extents of 1 turned 45 degrees about z
      // reaches about 1.414 along x and y.
      for (int axis = 0; axis < 3; ++axis)
        bounds.extents += glm::abs(r[axis]) * s.halfExtents[axis];
      break;
    }
    case ColliderShape::Kind::Sphere:
      bounds.center = s.center;
      bounds.extents = Vector3(s.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      const Vector3 a = s.SegmentStart(), b = s.SegmentEnd();
      // The box around the two end-sphere centres, grown by the radius, encloses the whole
      // capsule.
      bounds.SetMinMax(glm::min(a, b) - s.radius, glm::max(a, b) + s.radius);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      Bounds local;
      local.SetMinMax(s.mesh->LocalMin(), s.mesh->LocalMax());
      Matrix4x4 m = glm::translate(Matrix4x4(1.0f), s.center) * glm::mat4_cast(s.rotation) *
                    glm::scale(Matrix4x4(1.0f), s.scale);
      bounds = local.Transformed(m);
      break;
    }
    case ColliderShape::Kind::None:
      break;
  }
  return bounds;
}

bool Collider::UsableLength(float value) {
  return std::isfinite(value) && value >= 0.0f;
}

void Collider::RefuseLength(const char* type, const char* what, const std::string& value) const {
  Log::Error(Format("{0}: {1} {2} on [{3}] must be finite and not negative; kept the old value",
                    type, what, value, ObjectName()));
}

void Collider::Awake() {
  if (!fitPending_) return;
  // Cleared before the mesh lookup, so an object without a mesh is not fitted later either.
  fitPending_ = false;
  GameObject* go = GetGameObject();
  Mesh* mesh = nullptr;
  if (auto* filter = go->GetComponent<MeshFilter>()) mesh = filter->GetMesh();
  if (mesh == nullptr) {
    if (auto* skinned = go->GetComponent<SkinnedMeshRenderer>()) mesh = skinned->SharedMesh();
  }
  // The empty check must come before the bounds are seeded from vertex 0.
  if (mesh == nullptr || mesh->VertexCount() == 0) return;
  Vector3 min = mesh->Vertices()[0], max = min;
  for (const Vector3& p : mesh->Vertices()) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  FitTo(*mesh, min, max);
  fitPending_ = false;
}

void Collider::OnEnable() {
  // Already in a world, so it must not be added a second time.
  if (physics_ != nullptr) return;
  if (PhysicsWorld* world = PhysicsWorld::Get()) {
    world->Add(*this);
  } else {
    Log::Error(Format("Collider: no engine runs, so [{0}] takes no part in physics", ObjectName()));
  }
}

void Collider::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

std::optional<RaycastHit> Collider::Raycast(Vector3 origin, Vector3 direction,
                                            float maxDistance) const {
  float length = glm::length(direction);
  // Written as a negated comparison so that a NaN length is refused too.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    Log::Error(Format("Collider.Raycast: direction {0} on [{1}] is not a usable direction; no hit",
                      direction, ObjectName()));
    return std::nullopt;
  }
  if (physics_ == nullptr || !(maxDistance > 0.0f)) return std::nullopt;
  PhysicsWorld::RayQuery query;
  query.origin = origin;
  // A unit direction makes maxDistance a world distance, whatever length the caller passed: (0, 0,
  // 5) becomes (0, 0, 1).
  query.direction = direction / length;
  query.maxDistance = maxDistance;
  return physics_->RaycastOne(*this, query);
}

}  // namespace platform
