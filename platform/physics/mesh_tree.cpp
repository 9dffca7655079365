#include "platform/physics/mesh_tree.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

// The node of `nodes[index]`'s right child (its left child is the next node).
int RightChild(const QuantizedNodeArray& nodes, int index) {
  const btQuantizedBvhNode& left = nodes[index + 1];
  return left.isLeafNode() ? index + 2 : index + 1 + left.getEscapeIndex();
}

}  // namespace

// Bullet's tree with a copy of another's nodes. The leaf list the build sorts is dropped once
// the tree is built: refits and queries read only the tree's own nodes.
class CopyableBvh : public btOptimizedBvh {
 public:
  void Build(btStridingMeshInterface* triangles, const btVector3& quantMin,
             const btVector3& quantMax) {
    build(triangles, true, quantMin, quantMax);
    m_quantizedLeafNodes.clear();
  }
  void CopyFrom(const CopyableBvh& other) {
    m_bvhAabbMin = other.m_bvhAabbMin;
    m_bvhAabbMax = other.m_bvhAabbMax;
    m_bvhQuantization = other.m_bvhQuantization;
    m_bulletVersion = other.m_bulletVersion;
    m_curNodeIndex = other.m_curNodeIndex;
    m_useQuantization = other.m_useQuantization;
    m_traversalMode = other.m_traversalMode;
    m_subtreeHeaderCount = other.m_subtreeHeaderCount;
    m_leafNodes.copyFromArray(other.m_leafNodes);
    m_contiguousNodes.copyFromArray(other.m_contiguousNodes);
    m_quantizedLeafNodes.copyFromArray(other.m_quantizedLeafNodes);
    m_quantizedContiguousNodes.copyFromArray(other.m_quantizedContiguousNodes);
    m_SubtreeHeaders.copyFromArray(other.m_SubtreeHeaders);
  }
};

MeshTree::MeshTree(btTriangleIndexVertexArray* arrays, const btVector3& quantMin,
                   const btVector3& quantMax)
    : btBvhTriangleMeshShape(arrays, true, quantMin, quantMax, false),
      own_(std::make_unique<CopyableBvh>()) {
  own_->Build(arrays, quantMin, quantMax);
  setOptimizedBvh(own_.get());
  IndexNodes();
}

MeshTree::MeshTree(btTriangleIndexVertexArray* arrays, const MeshTree& source)
    : btBvhTriangleMeshShape(arrays, true, false), own_(std::make_unique<CopyableBvh>()) {
  own_->CopyFrom(*source.own_);
  setOptimizedBvh(own_.get());
  m_localAabbMin = source.m_localAabbMin;
  m_localAabbMax = source.m_localAabbMax;
  IndexNodes();
}

// The base class does not own the tree (setOptimizedBvh), so own_ may go first.
MeshTree::~MeshTree() = default;

void MeshTree::IndexNodes() {
  bvh_ = getOptimizedBvh();
  const auto& nodes = bvh_->getQuantizedNodeArray();
  const btIndexedMesh& mesh =
      static_cast<btTriangleIndexVertexArray*>(m_meshInterface)->getIndexedMeshArray()[0];
  vertices_ = mesh.m_vertexBase;
  vertexStride_ = mesh.m_vertexStride;
  indices_ = mesh.m_triangleIndexBase;
  indexStride_ = mesh.m_triangleIndexStride;
  // Every triangle has a leaf, and a tree of n leaves has 2n - 1 nodes (Bullet sizes the array
  // for 2n).
  const int nodeCount = std::max(0, 2 * mesh.m_numTriangles - 1);
  assert(nodeCount <= nodes.size() && "MeshTree: fewer nodes than the triangles need");
  leafOfTriangle_.assign(static_cast<size_t>(mesh.m_numTriangles), -1);
  parent_.assign(static_cast<size_t>(nodeCount), -1);
  for (int i = 0; i < nodeCount; ++i) {
    const btQuantizedBvhNode& node = nodes[i];
    if (node.isLeafNode()) {
      leafOfTriangle_[static_cast<size_t>(node.getTriangleIndex())] = i;
      continue;
    }
    parent_[static_cast<size_t>(i + 1)] = i;
    parent_[static_cast<size_t>(RightChild(nodes, i))] = i;
  }
  dirty_.assign(static_cast<size_t>(nodeCount), 0);
}

void MeshTree::QuantizeLeaf(btQuantizedBvhNode& node) const {
  // Bullet's own leaf box: the corners' box, quantized outward.
  const int* corners =
      reinterpret_cast<const int*>(indices_ + node.getTriangleIndex() * indexStride_);
  btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 max(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (int k = 0; k < 3; ++k) {
    const float* p = reinterpret_cast<const float*>(vertices_ + corners[k] * vertexStride_);
    const btVector3 v(p[0], p[1], p[2]);
    min.setMin(v);
    max.setMax(v);
  }
  bvh_->quantize(node.m_quantizedAabbMin, min, 0);
  bvh_->quantize(node.m_quantizedAabbMax, max, 1);
}

void MeshTree::MergeDirty(QuantizedNodeArray& nodes, int index) {
  // Depth first, children before their parent; only the marked nodes and their children are
  // read. The depth is the tree's, a few dozen levels.
  const int left = index + 1;
  const int right = RightChild(nodes, index);
  for (const int child : {left, right}) {
    if (!nodes[child].isLeafNode() && dirty_[static_cast<size_t>(child)] != 0) {
      MergeDirty(nodes, child);
    }
  }
  btQuantizedBvhNode& node = nodes[index];
  for (int axis = 0; axis < 3; ++axis) {
    node.m_quantizedAabbMin[axis] =
        std::min(nodes[left].m_quantizedAabbMin[axis], nodes[right].m_quantizedAabbMin[axis]);
    node.m_quantizedAabbMax[axis] =
        std::max(nodes[left].m_quantizedAabbMax[axis], nodes[right].m_quantizedAabbMax[axis]);
  }
  dirty_[static_cast<size_t>(index)] = 0;
}

void MeshTree::RefitAll(const btVector3& quantMin, const btVector3& quantMax, const btVector3& min,
                        const btVector3& max) {
  // Bullet's full refit updates every node and every subtree header.
  bvh_->refit(m_meshInterface, quantMin, quantMax);
  m_localAabbMin = min;
  m_localAabbMax = max;
}

void MeshTree::RefitTriangles(std::span<const int> triangles, const btVector3& min,
                              const btVector3& max) {
  auto& nodes = bvh_->getQuantizedNodeArray();
  // Each moved leaf marks the nodes above it, up to the first one already marked.
  for (const int triangle : triangles) {
    const int leaf = leafOfTriangle_[static_cast<size_t>(triangle)];
    QuantizeLeaf(nodes[leaf]);
    for (int p = parent_[static_cast<size_t>(leaf)]; p >= 0 && dirty_[static_cast<size_t>(p)] == 0;
         p = parent_[static_cast<size_t>(p)]) {
      dirty_[static_cast<size_t>(p)] = 1;
    }
  }
  if (!dirty_.empty() && dirty_[0] != 0) MergeDirty(nodes, 0);
  BvhSubtreeInfoArray& subtrees = bvh_->getSubtreeInfoArray();
  for (int i = 0; i < subtrees.size(); ++i) {
    subtrees[i].setAabbFromQuantizeNode(nodes[subtrees[i].m_rootNodeIndex]);
  }
  m_localAabbMin = min;
  m_localAabbMax = max;
}

}  // namespace platform
