// A mesh collider's own copy of its triangles and Bullet's bounding-volume tree over them.
//
// Bullet does not copy vertex or index arrays: its tree points into this object's arrays. They
// are therefore sized once, when the shape is built, and afterwards only overwritten in place
// (Refit), for as long as the shape lives. The tree uses quantized bounds, which is what lets a
// refit follow moved vertices; a refit recomputes only the parts of the tree over the triangles
// whose vertices moved (MeshTree).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/physics/triangle_mesh_data.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace platform {

class MeshTree;

class MeshShape {
 public:
  // The shape over `data`; null with `error` saying what is wrong when the data is unusable
  // (indices outside the vertices, a count that is not a multiple of 3, a uv array of another
  // length, a non-finite position) or empty (no triangles; `error` stays empty).
  static std::unique_ptr<MeshShape> Build(TriangleMeshView data, std::string& error);
  // A copy with its own arrays and a copy of the tree's nodes (far cheaper than Build, which
  // sorts the triangles into a tree).
  std::unique_ptr<MeshShape> Clone() const;
  ~MeshShape();
  MeshShape(const MeshShape&) = delete;
  MeshShape& operator=(const MeshShape&) = delete;

  // True when `data` has as many vertices and the same triangles, so Refit applies.
  bool SameTopology(TriangleMeshView data) const;
  // Copies the new positions and uv in place and refits the tree. Requires SameTopology and
  // data that Build would accept.
  void Refit(TriangleMeshView data);
  // Refit with the triangles and uv unchanged: only the positions (as many as now) that moved
  // are copied, and the triangles are not compared. A position that is not finite refuses the
  // whole array, changing nothing: the error names it; empty when the vertices moved.
  std::string MoveVertices(std::span<const Vector3> positions);

  const std::vector<Vector3>& Positions() const { return positions_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  const std::vector<Vector2>& Uv() const { return uv_; }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  Vector3 LocalMin() const { return min_; }
  Vector3 LocalMax() const { return max_; }

  // The unscaled tree; colliders wrap it in a scaled shape of their own.
  btBvhTriangleMeshShape* Tree() const;

  // The corners of triangle `index` and its front normal (not normalised; zero if degenerate).
  void Corners(int index, Vector3& a, Vector3& b, Vector3& c) const;
  Vector3 FaceNormal(int index) const;
  // Barycentric weights of `point` (in mesh space, on the triangle's plane) for its corners.
  Vector3 Barycentric(int index, Vector3 point) const;
  // The texture coordinate at barycentric weights `weights` of triangle `index`; zero without uv.
  Vector2 TextureCoord(int index, Vector3 weights) const;

 private:
  MeshShape() = default;
  void UpdateBounds();
  // Bullet's view of the arrays, with the bounds given so that it does not search them.
  void MakeArrays();

  std::vector<Vector3> positions_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  Vector3 min_{0, 0, 0}, max_{0, 0, 0};
  // The tree's quantization box: the bounds with a margin, so that a refit that moves only
  // some vertices (within the margin) updates only the parts of the tree around them.
  Vector3 quantMin_{0, 0, 0}, quantMax_{0, 0, 0};
  void SetQuantization();
  // The triangles of each vertex: those of vertex v are
  // vertexTriangles_[vertexTriangleStart_[v] .. vertexTriangleStart_[v + 1]).
  void IndexVertexTriangles();
  std::vector<int> vertexTriangleStart_;
  std::vector<int> vertexTriangles_;
  // Scratch of MoveVertices: the triangles it found moved, and a mark per triangle (all clear
  // between calls).
  std::vector<int> movedTriangles_;
  std::vector<uint8_t> triangleMoved_;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<MeshTree> tree_;
};

// Validates `data` as Build does; empty when it is usable.
std::string ValidateTriangles(TriangleMeshView data);
// The checks that remain when the triangles are known good: uv count and finite positions.
std::string ValidateVertices(TriangleMeshView data);

}  // namespace platform
