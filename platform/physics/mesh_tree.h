// Bullet's quantized bounding-volume tree over a MeshShape's arrays, with refits that touch only
// what moved.
//
// The tree's nodes lie depth first in one array: an internal node's left child follows it, its
// right child follows the left child's subtree, and every node's parent comes before it. A refit
// of some triangles recomputes their leaves' boxes, then the boxes of the internal nodes above
// them, children before parents, up to the root, and the headers of the subtrees that hold them.
// Bullet's own partial refit updates whole subtrees but never the nodes above them, so a vertex
// moved past the box of an upper node was missed by every query that node turned away.
//
// Leaf boxes are quantized over the box the tree was built or last fully refitted over; a
// partial refit requires every vertex to lie inside it.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class CopyableBvh;

class MeshTree : public btBvhTriangleMeshShape {
 public:
  // The tree over `arrays` (one part, 32-bit indices, packed float positions), quantized over
  // [quantMin, quantMax].
  MeshTree(btTriangleIndexVertexArray* arrays, const btVector3& quantMin,
           const btVector3& quantMax);
  // A copy of `source`'s tree over `arrays`, which hold the same triangles and positions: the
  // nodes are copied, not built again.
  MeshTree(btTriangleIndexVertexArray* arrays, const MeshTree& source);
  ~MeshTree() override;
  MeshTree(const MeshTree&) = delete;
  MeshTree& operator=(const MeshTree&) = delete;

  // The whole tree, quantized anew over [quantMin, quantMax]; the shape's bounds [min, max].
  void RefitAll(const btVector3& quantMin, const btVector3& quantMax, const btVector3& min,
                const btVector3& max);
  // Refits the leaves of `triangles` (each index once, in any order) and every node above them;
  // the shape's bounds become [min, max].
  void RefitTriangles(std::span<const int> triangles, const btVector3& min, const btVector3& max);

 private:
  void IndexNodes();
  void QuantizeLeaf(btQuantizedBvhNode& node) const;
  // Merges the boxes of marked node `index` and every marked node below it, and clears their
  // marks.
  void MergeDirty(QuantizedNodeArray& nodes, int index);

  std::unique_ptr<CopyableBvh> own_;  // the tree's nodes, owned here rather than by Bullet
  btOptimizedBvh* bvh_ = nullptr;
  // The arrays the tree was built over (MeshShape's, never reallocated).
  const unsigned char* vertices_ = nullptr;
  int vertexStride_ = 0;
  const unsigned char* indices_ = nullptr;
  int indexStride_ = 0;
  std::vector<int> leafOfTriangle_;  // the node index of each triangle's leaf
  std::vector<int> parent_;          // each node's parent; -1 for the root
  // A mark per node above a moved leaf, set and cleared by RefitTriangles.
  std::vector<uint8_t> dirty_;
};

}  // namespace platform
