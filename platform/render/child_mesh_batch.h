// Draws the meshes of its object's direct children as one mesh, one sub-mesh per material, in
// place of the children's own mesh renderers: a few draws where there were one per child (a
// brow's strands, a set of stray hairs).
//
// Each child with a mesh filter and a mesh renderer is a part: its mesh, placed by the child's
// pose relative to this object, is copied into the batch. The children keep their objects,
// components, colliders and active flags; while this component is active and enabled their
// renderers are skipped by cameras (Renderer::DrawnElsewhere) and this one draws them instead,
// so disabling or destroying it gives the drawing back to the children.
//
// Before each draw it looks at every part: a part whose child is no longer shown (object
// inactive in the hierarchy or renderer disabled) has its vertices collapsed onto one point,
// and shown again it gets them back, so hiding a child rewrites only its range of the mesh. A
// change of the children themselves (added or removed, moved, another mesh or material, a
// mesh edited) builds the batch again. The batch's object's layer decides which cameras see it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

class MeshRenderer;
class Transform;

class ChildMeshBatch : public Renderer {
 public:
  ChildMeshBatch() = default;
  // Copies the settings; the copy builds its own batch from its own children.
  ChildMeshBatch(const ChildMeshBatch& other) : Renderer(other) {}
  ~ChildMeshBatch() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Bounds WorldBounds() const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

  // Brings the batch up to date with the children now (CollectDraws does it before drawing).
  void Refresh();
  // The combined mesh (null before the first refresh or with no parts).
  const Mesh* BatchedMesh() const { return mesh_.get(); }
  int PartCount() const { return static_cast<int>(parts_.size()); }
  int ShownPartCount() const;
  // How often the batch was built from the children (not counting collapses and restores).
  int BuildCount() const { return builds_; }

 protected:
  void OnEnable() override;

 private:
  struct Part {
    Handle<Transform> child;
    Handle<MeshRenderer> renderer;
    Handle<Mesh> mesh;
    uint64_t meshVersion = 0;
    Handle<Material> material;
    Matrix4x4 pose{1.0f};  // the child relative to this object when the batch was built
    int firstVertex = 0;
    int vertexCount = 0;
    bool shown = true;
  };

  // Whether the children no longer match the parts (see above).
  bool ChildrenChanged() const;
  Matrix4x4 PoseOf(const Transform& child) const;
  void Build();

  std::unique_ptr<Mesh> mesh_;
  std::vector<Part> parts_;
  std::vector<Vector3> positions_;  // every part's vertices as shown
  int childCount_ = -1;
  int builds_ = 0;
};

}  // namespace platform
