// A brush-deformable layer made from a skinned mesh with one blend shape.
//
// Prepare() bakes the object's SkinnedMeshRenderer into a static working mesh (owned by this
// component) shown through a MeshFilter and MeshRenderer, and replaces the skinned renderer.
// Each vertex then has a main weight placing it between the start shape and the target shape
// (the blend shape in full):
//   vertices[i] = startVertices[i] + endVerticesOffsets[i] * clamp01(weights[i])
// (likewise normals and all four tangent components) wherever a main weight was last written by
// ModifyMesh, Init or the finishing routine. A circular brush measured in VP space (VPSpace)
// raises the weights under it with a parabolic falloff; vertices whose target lies far away in
// world space rise more slowly. A second brush (SubsideMesh) raises an independent set of
// sub-side weights and lifts vertices along the mesh's local +y by the new weight each time.
// The main weights are also the vertex colours: grey 255 - 255 * weight in all four channels.
//
// Brush calls change the mesh, colours and (when asked) the collider only when some weight
// changed; the collider keeps its own copy, so it follows the deformation only through brush
// calls with `updateMeshCollider`, Prepare and Capture. Bad input (a missing skinned renderer,
// mesh or blend shape, a blend shape of another vertex count, degenerate triangles, a brush
// radius of zero or below, a non-finite brush) is logged naming the object and changes nothing.
//
// Main thread only. Copies (instantiation) take the settings, not the prepared state or the
// callback: instantiate before preparing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mathf.h"
#include "platform/math/rotation.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/transform.h"

namespace game {

class SculptableMesh : public platform::Behaviour {
 public:
  SculptableMesh() = default;
  SculptableMesh(const SculptableMesh& other);
  ~SculptableMesh() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // --- Settings (set on the scene object) ---
  // Camera of the brush projection; the main camera replaces it when missing or not active and
  // enabled.
  platform::Handle<platform::Camera> cam;
  // Optional plane through this transform's position, normal along its forward: vertices behind
  // it start blended away from the start shape (see BakeMeshWithBlendShape).
  platform::Handle<platform::Transform> separationPlane;
  // Kept for the scene's own use; no operation reads it.
  platform::Handle<platform::Transform> center;
  float separationPlaneBlendFactor = 0.2f;  // world units behind the plane to blend over
  float defaultWeight = 1.0f;               // the start shape is baked at 1 - defaultWeight
  // Optional second filter made to show the working mesh.
  platform::Handle<platform::MeshFilter> additional;
  float boundsSizeMultiplier = 2.0f;  // bounds enlargement after preparation
  float sculptDistSlowdown = 10.0f;   // slowdown per world unit of a vertex's offset
  float maxSculptDistSlowdown = 1.5f;
  int blendShapeIndex = 0;
  // A weight at or above this counts as complete in the sums.
  static constexpr float weightThresold = 0.5f;
  // Runs after a brush call that changed something, and after Init.
  std::function<void()> OnMeshModified;
  // This layer's own copy of the skinned renderer's material, drawn by the new MeshRenderer
  // (which owns it). Null before preparation or when the source had none.
  platform::Handle<platform::Material> Material;

  // --- Operations ---
  // One-time conversion of the skinned mesh into the working mesh; does nothing once prepared.
  // Refused (error naming the object, nothing changed) when the source is unusable.
  void Prepare();
  bool IsPrepared() const { return prepared; }

  // The main brush. Raises the main weights of the vertices whose VP projection lies strictly
  // inside the circle of radius `brushSizeViewport` around the brush's projection, moves them
  // toward the target and returns the sum of the absolute weight changes (0: nothing written).
  float ModifyMesh(platform::Vector3 brushWorldPosition, float brushSizeViewport,
                   float brushStrength, bool updateMeshCollider);
  // The sub-side brush: as ModifyMesh on the sub-side weights; a changed vertex moves by its new
  // sub-side weight along local +y. Only positions change.
  float SubsideMesh(platform::Vector3 brushWorldPosition, float brushSizeViewport,
                    float brushStrength, bool updateMeshCollider);

  // Progress of the main weights from their start, 0..1 (1 when every vertex started complete).
  float GetProgression() const;
  // Mean completion of the sub-side weights, 0..1.
  float GetSubProgression() const;

  // Back to the main weights right after preparation, rebuilt from the start shape (dropping any
  // sub-side lift); stops the finishing routine. The sub-side weights stay. Nothing before
  // preparation.
  void Init();
  // Brings every main weight linearly to 1 over `duration` seconds of game time, one step per
  // frame (a duration of zero or below finishes in the first step).
  void FinishUp(float duration);
  bool isFinishingUp() const { return finishingUp; }
  // Makes the current working shape the new start shape; weights and offsets stay, so later
  // blending adds offset * weight on top of it. An error before preparation.
  void Capture();
  // A copy of the working mesh showing the full target shape, or null before preparation.
  std::unique_ptr<platform::Mesh> CreateTargetMesh() const;
  // Mean world-space length of the vertices' offsets toward the target.
  float GetTotalDeformationMetric() const;
  // The working positions themselves (mesh local space), not a copy.
  const std::vector<platform::Vector3>& GetVertices() const { return vertices; }
  platform::MeshCollider* GetMeshCollider() const { return meshCollider.Get(); }
  // `cam` when it is active and enabled, else the main camera (stored in `cam`); may be null.
  platform::Camera* RefreshCamera();

  // Bakes `renderer` (with its current blend-shape weights) into `mesh`, all triangles in one
  // sub-mesh, then adds frame 0 of blend shape `blendShape` times an amount u per vertex and
  // returns the per-vertex start weights. Without a plane (or with a blend distance of zero or
  // below) u = weight everywhere; with one, a vertex at distance d behind the plane gets
  // u = lerp(weight, -1, d / separationBlendDist) and the weight -u. The caller checks the
  // renderer first (see Prepare).
  static std::vector<float> BakeMeshWithBlendShape(platform::SkinnedMeshRenderer& renderer,
                                                   platform::Mesh& mesh, int blendShape,
                                                   float weight,
                                                   const platform::Transform* separationPlane,
                                                   float separationBlendDist);

  // v + offset * clamp01(amount): every blend of a position, normal or tangent.
  static platform::Vector3 AddOffset(const platform::Vector3& v, const platform::Vector3& offset,
                                     float amount) {
    const float t = platform::Mathf::Clamp01(amount);
    return {v.x + offset.x * t, v.y + offset.y * t, v.z + offset.z * t};
  }
  static platform::Vector4 AddOffset(const platform::Vector4& v, const platform::Vector4& offset,
                                     float amount) {
    const float t = platform::Mathf::Clamp01(amount);
    return {v.x + offset.x * t, v.y + offset.y * t, v.z + offset.z * t, v.w + offset.w * t};
  }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Why the object's source cannot be prepared, or empty.
  std::string SourceProblem(const platform::SkinnedMeshRenderer* renderer) const;
  // Why a brush call cannot run, or empty; `camera` receives the brush camera.
  std::string BrushProblem(const char* operation, platform::Vector3 brushWorldPosition,
                           float brushSizeViewport, float brushStrength, platform::Camera*& camera);
  std::string ObjectName() const;
  // Fills brushDistances_ for the working positions and the brush seen through `camera`.
  void MeasureBrushDistances(const platform::Camera& camera, platform::Vector3 brushWorldPosition);
  // The rule both brushes share. Checks the call (an error naming `operation`, and 0, when it
  // cannot run); then every vertex within the brush radius gains its falloff times the strength
  // over its slowdown on `brushed`, limited to 0..1, and `changed(i, now)` runs for each vertex
  // whose weight changed. Returns the summed change.
  template <class Changed>
  float Brush(const char* operation, std::vector<float>& brushed,
              platform::Vector3 brushWorldPosition, float brushSizeViewport, float brushStrength,
              Changed changed);
  // After a brush changed a weight: the colours, the collider when asked, then OnMeshModified.
  void ShowBrushChange(bool updateMeshCollider);

  void ComputeVerticesOffsets(const std::vector<platform::Vector3>& startVerts,
                              const std::vector<platform::Vector3>& endVerts,
                              const std::vector<platform::Vector3>& startNorms,
                              const std::vector<platform::Vector3>& endNorms,
                              const std::vector<platform::Vector4>& startTans,
                              const std::vector<platform::Vector4>& endTans);
  void ComputeWorldDistances();
  void ConvertWeightsToColors();
  float GetWeightSum() const;
  float GetSubWeightSum() const;
  // Rebuilds vertex i from the start shape and its offsets at weight `amount`.
  void Blend(size_t i, float amount);
  void WriteShape();
  platform::Routine FinishingRoutine(float duration);

  platform::Handle<platform::SkinnedMeshRenderer> skinnedMeshRenderer;
  platform::Handle<platform::MeshCollider> meshCollider;
  std::unique_ptr<platform::Mesh> mesh;
  std::vector<float> subSideWeights;
  std::vector<float> weights;
  std::vector<float> defaultWeights;
  std::vector<float> worldDistances;
  float startWeightSum = 0.0f;
  std::vector<platform::Vector3> startVertices;
  std::vector<platform::Vector3> startNormals;
  std::vector<platform::Vector4> startTangents;
  std::vector<platform::Vector3> endVerticesOffsets;
  std::vector<platform::Vector3> endNormalsOffsets;
  std::vector<platform::Vector4> endTangentsOffsets;
  std::vector<platform::Vector3> vertices;
  std::vector<platform::Vector3> normals;
  std::vector<platform::Vector4> tangents;
  std::vector<platform::Color32> colors32;
  bool finishingUp = false;
  bool prepared = false;
  // Squared VP distance of each vertex from the brush centre, kept between calls so that a
  // brush call allocates nothing.
  std::vector<float> brushDistances_;
};

}  // namespace game
