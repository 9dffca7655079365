// Draws a mesh deformed by blend shapes (weights 0..100) and, when it has bones, by the bones'
// current poses. Deformation runs on the CPU; BakeMesh hands out the same pose as a mesh.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation/blend_shape_target.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

class Transform;

// Animation clips reach its blend shapes by name through BlendShapeTarget.
class SkinnedMeshRenderer : public Renderer, public BlendShapeTarget {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& other);
  ~SkinnedMeshRenderer() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Mesh* SharedMesh() const { return mesh_.Get(); }
  // Sets the source mesh; the blend-shape weights are reset to 0.
  void SetSharedMesh(Mesh* mesh);

  // Bone i deforms the vertices whose bone weights name index i (bind pose i of the mesh).
  const std::vector<Handle<Transform>>& Bones() const { return bones_; }
  void SetBones(std::vector<Handle<Transform>> bones);

  // Weight of blend shape `index`, 0..100 nominally (values outside extrapolate). An index
  // outside the mesh's shapes is an error naming the renderer; reads give 0.
  float GetBlendShapeWeight(int index) const override;
  void SetBlendShapeWeight(int index, float weight) override;
  // Index of the source mesh's shape named `name`, or -1 (also without a mesh).
  int BlendShapeIndex(std::string_view name) const override;

  // Writes the current pose (blend shapes, then bones) into `mesh`, in this renderer's local
  // space: positions, normals, tangents, uv, colours, sub-meshes, bounds. No blend shapes or
  // bones are copied.
  void BakeMesh(Mesh& mesh) const;
  // The same pose's positions alone (the normals and tangents are not computed), one per vertex
  // of the shared mesh; empty without one. For a collider that follows the pose.
  void BakePositions(std::vector<Vector3>& positions) const;

  Bounds WorldBounds() const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

 private:
  bool IndexOk(int index, const char* operation) const;
  // Applies the blend shapes, then the bones, to `source`'s arrays copied into v, nrm and tan;
  // an empty nrm or tan is left out.
  void Pose(const Mesh& source, std::vector<Vector3>& v, std::vector<Vector3>& nrm,
            std::vector<Vector4>& tan) const;

  Handle<Mesh> mesh_;
  std::vector<Handle<Transform>> bones_;
  std::vector<float> weights_;
  std::unique_ptr<Mesh> posed_;  // the drawn pose, rebaked when it may have changed
  bool poseDirty_ = true;
  uint64_t posedVersion_ = 0;
};

}  // namespace platform
