// A mesh collider: the triangles of a mesh, in the object's local space.
//
// Rays hit only the front faces (see TriangleMeshData) unless Physics::SetQueriesHitBackfaces;
// hits report the triangle and the texture coordinate under the hit. A mesh collider meets other
// colliders in trigger tests by its surface only (an object wholly inside a closed mesh does not
// touch it), and two mesh colliders never meet.
#pragma once

#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/triangle_mesh_data.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshShape;

class MeshCollider : public Collider {
 public:
  MeshCollider();
  // Copies the triangles and the tree over them (without building it again).
  MeshCollider(const MeshCollider& other);
  ~MeshCollider() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // Assigns the triangles. With as many vertices and the same triangles as now, the collider
  // refits its tree to the new positions (the cheap path for a deforming mesh); otherwise it
  // builds a new shape. Empty data leaves the collider without a shape. Unusable data (see
  // MeshShape::Build) is refused with an error naming the object, and the collider keeps what
  // it had. The collider keeps its own copy: later changes to `data` do not show until it is
  // assigned again.
  bool SetTriangles(TriangleMeshView data);
  // No shape; no query sees the collider.
  void ClearTriangles();

  // Assigns a mesh: SetTriangles with its vertices, the triangles of all its sub-meshes in order
  // (hits count triangles in that order) and its uv. Null clears the shape. As with
  // SetTriangles, the collider keeps a copy: assign the mesh again after changing it.
  bool SetSharedMesh(Mesh* mesh);
  // Moves the vertices of the triangles assigned last to `positions` and refits the tree, for
  // a mesh that deforms while its triangles and uv stay as assigned: the cheap path of
  // SetTriangles without comparing the triangles again. The shared mesh, if any, stays named.
  // Refused with an error naming the object (the collider keeps what it had) without a shape,
  // with another number of positions or with one that is not finite.
  bool MoveVertices(std::span<const Vector3> positions);
  Mesh* SharedMesh() const { return sharedMesh_.Get(); }

  // The current shape, or null.
  const MeshShape* Shape() const { return shape_.get(); }
  // How many times a shape was built and refitted (for tests and profiling).
  int BuildCount() const { return builds_; }
  int RefitCount() const { return refits_; }

  ColliderShape WorldShape() const override;

 protected:
  void FitTo(Mesh& mesh, Vector3 min, Vector3 max) override;

 private:
  bool Assign(TriangleMeshView data);
  void ReplaceShape(std::unique_ptr<MeshShape> shape);

  std::unique_ptr<MeshShape> shape_;
  Handle<Mesh> sharedMesh_;
  int builds_ = 0;
  int refits_ = 0;
};

}  // namespace platform
