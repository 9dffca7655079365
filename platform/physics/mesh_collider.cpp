/*
 * Owns the triangle tree that queries use and keeps it in step with its source, either a shared
 * mesh or triangles given directly. Both sources go through Assign, which refits the existing tree
 * when the topology matches and otherwise builds a new one. Refused data returns before the tree
 * or sharedMesh_ changes, so the previous shape stays in use.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/mesh_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), sharedMesh_(other.sharedMesh_) {
  // The copy takes the tree's nodes as they are: an object made from a template does not sort
  // the triangles into a tree again.
  if (other.shape_) shape_ = other.shape_->Clone();
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::FitTo(Mesh& mesh, Vector3, Vector3) {
  SetSharedMesh(&mesh);
}

bool MeshCollider::SetTriangles(TriangleMeshView data) {
  // Comes before the check, so even refused triangles cancel the fitting at wake-up.
  ShapeSet();
  if (!Assign(data)) return false;
  sharedMesh_.Reset();
  return true;
}

bool MeshCollider::Assign(TriangleMeshView data) {
  if (shape_ && shape_->SameTopology(data)) {
    // The triangles equal ones already checked.
    std::string error = ValidateVertices(data);
    if (!error.empty()) {
      Log::Error(Format("MeshCollider: refused the triangles for [{0}]: {1}", ObjectName(), error));
      return false;
    }
    // The MeshShape object stays the same, so the pointer handed out by WorldShape remains valid
    // and the collider need not leave the world.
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
  // Build can give neither a shape nor an error; the collider then ends up without triangles and
  // the call still succeeds.
  ReplaceShape(std::move(built));
  return true;
}

bool MeshCollider::MoveVertices(std::span<const Vector3> positions) {
  ShapeSet();
  std::string error;
  if (!shape_) {
    error = "it has no triangles to move";
  } else if (positions.size() != shape_->Positions().size()) {
    // The count must match because the triangles keep indexing the same vertices.
    error = Format("{0} positions for {1} vertices", positions.size(), shape_->Positions().size());
  } else {
    error = shape_->MoveVertices(positions);
  }
  if (!error.empty()) {
    Log::Error(
        Format("MeshCollider: refused the moved vertices for [{0}]: {1}", ObjectName(), error));
    return false;
  }
  ++refits_;
  ShapeChanged();
  return true;
}

void MeshCollider::ClearTriangles() {
  ShapeSet();
  sharedMesh_.Reset();
  ReplaceShape(nullptr);
}

bool MeshCollider::SetSharedMesh(Mesh* mesh) {
  ShapeSet();
  if (mesh == nullptr) {
    ClearTriangles();
    return true;
  }
  // One sub-mesh (the usual case) is read in place; several are joined.
  std::vector<int> joined;
  // The span may view joined, which is declared outside the branch so that it outlives the Assign
  // call.
  std::span<const int> triangles;
  if (mesh->SubMeshCount() == 1) {
    triangles = mesh->GetTriangles(0);
  } else {
    joined = mesh->Triangles();
    triangles = joined;
  }
  if (!Assign(TriangleMeshView(mesh->Vertices(), triangles, mesh->Uv()))) return false;
  // Stored only after success, so sharedMesh_ does not name a mesh whose triangles were refused.
  sharedMesh_ = mesh;
  return true;
}

void MeshCollider::ReplaceShape(std::unique_ptr<MeshShape> shape) {
  // The physics world's object points at the old tree: take it out before the tree goes.
  PhysicsWorld* world = Physics();
  // world was read beforehand, because it decides below whether to add the collider again; one
  // that was outside stays outside.
  if (world) world->Remove(*this);
  shape_ = std::move(shape);
  ShapeChanged();
  if (world) world->Add(*this);
}

ColliderShape MeshCollider::WorldShape() const {
  ColliderShape shape;
  // Without triangles the kind stays None, for which GetBounds gives an empty box.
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
