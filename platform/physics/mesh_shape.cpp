/*
 * Checks triangle data, copies it into arrays that Bullet's tree reads through pointers, and
 * answers geometry questions about single triangles from the same arrays. Build runs in a fixed
 * order, since each step reads what earlier ones wrote: vectors, bounds, quantization box,
 * Bullet's view, then the tree. Later movement goes through MoveVertices, which overwrites
 * positions in place and passes the touched triangles to the tree. That method keeps scratch state
 * in the shape, so calls on one shape must not overlap.
 */
#include "platform/physics/mesh_shape.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/core/format.h"
#include "platform/physics/mesh_tree.h"

namespace platform {

// Reports only the first problem found. An empty uv array passes; 3 coordinates for 4 vertices do
// not.
std::string ValidateVertices(TriangleMeshView data) {
  const size_t vertexCount = data.positions.size();
  if (!data.uv.empty() && data.uv.size() != vertexCount) {
    return Format("{0} texture coordinates for {1} vertices", data.uv.size(), vertexCount);
  }
  for (size_t i = 0; i < vertexCount; ++i) {
    const Vector3& p = data.positions[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      return Format("vertex {0} is not finite", i);
    }
  }
  return {};
}

std::string ValidateTriangles(TriangleMeshView data) {
  const size_t vertexCount = data.positions.size();
  if (data.triangles.size() % 3 != 0) {
    return Format("{0} triangle indices, not a multiple of 3", data.triangles.size());
  }
  for (size_t i = 0; i < data.triangles.size(); ++i) {
    int index = data.triangles[i];
    // With 4 vertices, indices 0 to 3 pass, while 4 and -1 are refused. IndexVertexTriangles and
    // Corners index their arrays with these values unchecked, so they depend on this test.
    if (index < 0 || static_cast<size_t>(index) >= vertexCount) {
      return Format("triangle index {0} at {1} is outside the {2} vertices", index, i, vertexCount);
    }
  }
  return ValidateVertices(data);
}

std::unique_ptr<MeshShape> MeshShape::Build(TriangleMeshView data, std::string& error) {
  error = ValidateTriangles(data);
  if (!error.empty() || data.triangles.empty()) return nullptr;
  std::unique_ptr<MeshShape> shape(new MeshShape());
  shape->positions_.assign(data.positions.begin(), data.positions.end());
  shape->triangles_.assign(data.triangles.begin(), data.triangles.end());
  shape->uv_.assign(data.uv.begin(), data.uv.end());
  shape->UpdateBounds();
  shape->SetQuantization();
  shape->MakeArrays();
  // Quantized bounds: without them a refit leaves the tree as it was.
  btVector3 min(shape->quantMin_.x, shape->quantMin_.y, shape->quantMin_.z);
  btVector3 max(shape->quantMax_.x, shape->quantMax_.y, shape->quantMax_.z);
  shape->tree_ = std::make_unique<MeshTree>(shape->arrays_.get(), min, max);
  // The tree does not need this index; MoveVertices uses it to get from a moved vertex to its
  // triangles.
  shape->IndexVertexTriangles();
  return shape;
}

// Hands Bullet raw pointers into the vectors, so they must already have their final size: a later
// reallocation would leave the tree reading freed memory.
void MeshShape::MakeArrays() {
  static_assert(sizeof(Vector3) == 3 * sizeof(float), "positions are read as packed floats");
  arrays_ = std::make_unique<btTriangleIndexVertexArray>(
      TriangleCount(), triangles_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(positions_.size()), reinterpret_cast<btScalar*>(positions_.data()),
      static_cast<int>(sizeof(Vector3)));
  arrays_->setPremadeAabb(btVector3(min_.x, min_.y, min_.z), btVector3(max_.x, max_.y, max_.z));
}

// Bounds and the vertex index are copied, not recomputed. The marks need only their size, being
// clear between calls, and movedTriangles_ can stay empty because MoveVertices clears it first.
// The new tree must be given the clone's arrays, or it would point into this shape.
std::unique_ptr<MeshShape> MeshShape::Clone() const {
  std::unique_ptr<MeshShape> shape(new MeshShape());
  shape->positions_ = positions_;
  shape->triangles_ = triangles_;
  shape->uv_ = uv_;
  shape->min_ = min_;
  shape->max_ = max_;
  shape->quantMin_ = quantMin_;
  shape->quantMax_ = quantMax_;
  shape->vertexTriangleStart_ = vertexTriangleStart_;
  shape->vertexTriangles_ = vertexTriangles_;
  shape->triangleMoved_.assign(triangleMoved_.size(), 0);
  shape->MakeArrays();
  shape->tree_ = std::make_unique<MeshTree>(shape->arrays_.get(), *tree_);
  return shape;
}

btBvhTriangleMeshShape* MeshShape::Tree() const {
  return tree_.get();
}

MeshShape::~MeshShape() {
  // The tree refers to the arrays object, which refers to our vectors: tree first.
  tree_.reset();
  arrays_.reset();
}

// The four-iterator std::equal also compares lengths. The same triangles listed in another order
// do not match, and uv is not considered.
bool MeshShape::SameTopology(TriangleMeshView data) const {
  return data.positions.size() == positions_.size() &&
         std::equal(data.triangles.begin(), data.triangles.end(), triangles_.begin(),
                    triangles_.end());
}

void MeshShape::SetQuantization() {
  const Vector3 size = max_ - min_;
  // A tenth of the longest side is added on every side of each axis. Bounds from (0,0,0) to
  // (2,1,0) give a margin of 0.2 and a box from (-0.2,-0.2,-0.2) to (2.2,1.2,0.2). The floor of
  // 1e-4 keeps the box from having zero size when all vertices coincide.
  const Vector3 margin(std::max(1e-4f, 0.1f * std::max({size.x, size.y, size.z})));
  quantMin_ = min_ - margin;
  quantMax_ = max_ + margin;
}

void MeshShape::Refit(TriangleMeshView data) {
  assert(SameTopology(data) && "MeshShape::Refit: topology changed; build a new shape");
  if (data.uv.size() == uv_.size()) {
    std::copy(data.uv.begin(), data.uv.end(), uv_.begin());
  } else {
    uv_.assign(data.uv.begin(), data.uv.end());  // not read by Bullet: may be reallocated
  }
  MoveVertices(data.positions);  // checked by the caller
}

// A counting sort. Triangles {0,1,2, 2,1,3} over 4 vertices are counted one slot to the right as
// {0,1,2,2,1}, and the running sum makes the starts {0,1,3,5,6}. The list becomes {0, 0,1, 0,1,
// 1}: vertex 1 owns entries 1 and 2, triangles 0 and 1.
void MeshShape::IndexVertexTriangles() {
  vertexTriangleStart_.assign(positions_.size() + 1, 0);
  for (const int v : triangles_) ++vertexTriangleStart_[static_cast<size_t>(v) + 1];
  for (size_t v = 1; v < vertexTriangleStart_.size(); ++v)
    vertexTriangleStart_[v] += vertexTriangleStart_[v - 1];
  vertexTriangles_.resize(triangles_.size());
  // A separate write cursor per vertex, so that the starts stay intact. A triangle naming one
  // vertex twice is listed twice; the marks in MoveVertices drop the repeat.
  std::vector<int> next(vertexTriangleStart_.begin(), vertexTriangleStart_.end() - 1);
  for (size_t i = 0; i < triangles_.size(); ++i) {
    vertexTriangles_[static_cast<size_t>(next[static_cast<size_t>(triangles_[i])]++)] =
        static_cast<int>(i / 3);
  }
  triangleMoved_.assign(static_cast<size_t>(TriangleCount()), 0);
}

std::string MeshShape::MoveVertices(std::span<const Vector3> positions) {
  assert(positions.size() == positions_.size() && "MeshShape::MoveVertices: vertex count");
  const size_t count = positions_.size();
  if (count == 0) return {};
  // First the bounds and the check, reading only: a refused array changes nothing. The loop has
  // no branch, so it runs at the speed of the reads.
  Vector3 min = positions[0], max = min;
  bool finite = true;
  for (const Vector3& p : positions) {
    min = glm::min(min, p);
    max = glm::max(max, p);
    // Comparisons with NaN are false, so this rejects NaN as well as both infinities.
    finite &= std::fabs(p.x) <= FLT_MAX && std::fabs(p.y) <= FLT_MAX && std::fabs(p.z) <= FLT_MAX;
  }
  if (!finite) return ValidateVertices(TriangleMeshView(positions, {}, {}));
  // Then the vertices that moved, found block by block (a pose moves some parts of a mesh and
  // leaves the rest bit for bit as it was), written in place (Bullet holds pointers into these
  // arrays), and their triangles, the only leaves of the tree to refit.
  constexpr size_t kBlock = 32;
  movedTriangles_.clear();
  // Kept apart from movedTriangles_: a moved vertex that no triangle uses adds no triangle but
  // still changes the bounds.
  bool moved = false;
  for (size_t start = 0; start < count; start += kBlock) {
    const size_t end = std::min(count, start + kBlock);
    if (std::memcmp(&positions[start], &positions_[start], (end - start) * sizeof(Vector3)) == 0) {
      continue;
    }
    for (size_t i = start; i < end; ++i) {
      if (std::memcmp(&positions[i], &positions_[i], sizeof(Vector3)) == 0) continue;
      positions_[i] = positions[i];
      moved = true;
      for (int k = vertexTriangleStart_[i]; k < vertexTriangleStart_[i + 1]; ++k) {
        const int triangle = vertexTriangles_[static_cast<size_t>(k)];
        // A triangle with two or three moved corners is queued once, as RefitTriangles requires.
        if (triangleMoved_[static_cast<size_t>(triangle)] != 0) continue;
        triangleMoved_[static_cast<size_t>(triangle)] = 1;
        movedTriangles_.push_back(triangle);
      }
    }
  }
  for (const int triangle : movedTriangles_) triangleMoved_[static_cast<size_t>(triangle)] = 0;
  if (!moved) return {};
  // Stored before the refit, because SetQuantization derives the new box from them.
  min_ = min;
  max_ = max;
  auto bt = [](const Vector3& v) { return btVector3(v.x, v.y, v.z); };
  // The test is strict: with a box ending at x = 2.2, a maximum of 2.1 refits partially, while 2.2
  // or 3 requantizes the whole tree.
  const bool inside =
      glm::all(glm::greaterThan(min_, quantMin_)) && glm::all(glm::lessThan(max_, quantMax_));
  if (inside) {
    tree_->RefitTriangles(movedTriangles_, bt(min_), bt(max_));
  } else {
    // Out of the quantization box: the whole tree, over a new box.
    SetQuantization();
    tree_->RefitAll(bt(quantMin_), bt(quantMax_), bt(min_), bt(max_));
  }
  return {};
}

void MeshShape::UpdateBounds() {
  min_ = max_ = positions_.empty() ? Vector3(0) : positions_[0];
  for (const Vector3& p : positions_) {
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
  }
}

void MeshShape::Corners(int index, Vector3& a, Vector3& b, Vector3& c) const {
  a = positions_[triangles_[3 * index]];
  b = positions_[triangles_[3 * index + 1]];
  c = positions_[triangles_[3 * index + 2]];
}

// Corner order decides the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). The length is twice
// the triangle's area.
Vector3 MeshShape::FaceNormal(int index) const {
  Vector3 a, b, c;
  Corners(index, a, b, c);
  return glm::cross(b - a, c - a);
}

// Solves point - a = v(b - a) + w(c - a) through dot products, in doubles because the denominator
// nearly cancels for thin triangles. Corners (0,0,0), (2,0,0), (0,2,0) and point (1,0.5,0) give v
// = 8/16, w = 4/16 and weights (0.25,0.5,0.25).
Vector3 MeshShape::Barycentric(int index, Vector3 point) const {
  Vector3 a, b, c;
  Corners(index, a, b, c);
  glm::dvec3 v0 = glm::dvec3(b) - glm::dvec3(a), v1 = glm::dvec3(c) - glm::dvec3(a);
  glm::dvec3 v2 = glm::dvec3(point) - glm::dvec3(a);
  double d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
  double d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
  double denom = d00 * d11 - d01 * d01;
  // A triangle without area has no unique solution; the first corner takes all the weight instead
  // of dividing by zero.
  if (denom == 0.0) return Vector3(1, 0, 0);
  double v = (d11 * d20 - d01 * d21) / denom;
  double w = (d00 * d21 - d01 * d20) / denom;
  return Vector3(static_cast<float>(1.0 - v - w), static_cast<float>(v), static_cast<float>(w));
}

Vector2 MeshShape::TextureCoord(int index, Vector3 weights) const {
  if (uv_.empty()) return Vector2(0, 0);
  return uv_[triangles_[3 * index]] * weights.x + uv_[triangles_[3 * index + 1]] * weights.y +
         uv_[triangles_[3 * index + 2]] * weights.z;
}

}  // namespace platform
