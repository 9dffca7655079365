#include "platform/physics/mesh_collider.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/mesh_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(const MeshCollider& other) : Collider(other) {
  if (other.shape_) {
    TriangleMeshData data{other.shape_->Positions(), other.shape_->Triangles(), other.shape_->Uv()};
    std::string error;
    shape_ = MeshShape::Build(data, error);
  }
}

MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetTriangles(const TriangleMeshData& data) {
  if (shape_ && shape_->SameTopology(data)) {
    std::string error = ValidateTriangles(data);
    if (!error.empty()) {
      Log::Error(Format("MeshCollider: refused the triangles for [{0}]: {1}", ObjectName(), error));
      return false;
    }
    shape_->Refit(data);
    ++refits_;
    ShapeChanged();
    return true;
  }
  std::string error;
  std::unique_ptr<MeshShape> built = MeshShape::Build(data, error);
  if (!error.empty()) {
    Log::Error(Format("MeshCollider: refused the triangles for [{0}]: {1}", ObjectName(), error));
    return false;
  }
  if (built) ++builds_;
  ReplaceShape(std::move(built));
  return true;
}

void MeshCollider::ClearTriangles() { ReplaceShape(nullptr); }

void MeshCollider::ReplaceShape(std::unique_ptr<MeshShape> shape) {
  // The physics world's object points at the old tree: take it out before the tree goes.
  PhysicsWorld* world = Physics();
  if (world) world->Remove(*this);
  shape_ = std::move(shape);
  ShapeChanged();
  if (world) world->Add(*this);
}

ColliderShape MeshCollider::WorldShape() const {
  ColliderShape shape;
  if (!shape_) return shape;
  const Transform* t = GetTransform();
  shape.kind = ColliderShape::Kind::Mesh;
  shape.center = t->Position();
  shape.rotation = t->Rotation();
  shape.scale = t->LossyScale();
  shape.mesh = shape_.get();
  return shape;
}

}  // namespace platform
