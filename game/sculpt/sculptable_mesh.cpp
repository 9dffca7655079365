/*
 * Turns a skinned mesh with a blend shape into a plain mesh whose vertices a brush moves step by
 * step toward the finished shape. Prepare has to succeed first: it bakes the start shape, stores
 * the offset of each vertex to the finished one and replaces the skinned renderer. From then on a
 * weight per vertex drives everything: ModifyMesh, Init and the finishing routine change weights,
 * blend the working arrays from start and offset, and upload them with grey colours that show the
 * weights. SubsideMesh stands apart, with weights of its own that lift the working positions
 * directly. Progression is read from the weight sums, measured against the sum taken in Prepare.
 */
#include "game/sculpt/sculptable_mesh.h"

#include <algorithm>
#include <cmath>

#include "game/sculpt/vp_projector.h"
#include "game/sculpt/vp_space.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/render/mesh_renderer.h"
#include "platform/routines/wait.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace game {

using platform::Color32;
using platform::Format;
using platform::Mesh;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// The completion a weight counts for in the sums: itself below the threshold, else 1.
float Completion(float weight) {
  return weight < SculptableMesh::weightThresold ? weight : 1.0f;
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The grey level of a main weight. Weights outside 0..1 (a separation plane with a default
// weight other than 1) are limited to it, so the level stays a byte.
uint8_t Grey(float weight) {
  // Weight 0 is white (255) and weight 1 black (0); 0.5 gives 127, because the cast drops the
  // fraction of 127.5.
  return static_cast<uint8_t>(255.0f - platform::Mathf::Clamp01(weight) * 255.0f);
}

// Why the delta array `what` of a blend-shape frame does not fit `vertexCount` vertices, or
// empty. Normals and tangents may be absent (they count as zero).
std::string DeltaProblem(const std::vector<Vector3>& deltas, const char* what, size_t vertexCount,
                         bool mayBeEmpty) {
  if (deltas.size() != vertexCount && !(mayBeEmpty && deltas.empty())) {
    return Format("has {0} {1} for {2} vertices", deltas.size(), what, vertexCount);
  }
  for (size_t i = 0; i < deltas.size(); ++i) {
    if (!Finite(deltas[i])) return Format("has a non-finite {0} entry at vertex {1}", what, i);
  }
  return {};
}

}  // namespace

// Only the settings are copied. The mesh, the weights, the working arrays and the modification
// callback are left to their own initialisers, so a copy does not take over sculpted state.
SculptableMesh::SculptableMesh(const SculptableMesh& other)
    : Behaviour(other),
      cam(other.cam),
      separationPlane(other.separationPlane),
      center(other.center),
      separationPlaneBlendFactor(other.separationPlaneBlendFactor),
      defaultWeight(other.defaultWeight),
      additional(other.additional),
      boundsSizeMultiplier(other.boundsSizeMultiplier),
      sculptDistSlowdown(other.sculptDistSlowdown),
      maxSculptDistSlowdown(other.maxSculptDistSlowdown),
      blendShapeIndex(other.blendShapeIndex) {}

SculptableMesh::~SculptableMesh() = default;

std::string SculptableMesh::ObjectName() const {
  return GetGameObject() != nullptr ? GetGameObject()->Name() : Name();
}

// ---------------------------------------------------------------------------------------------
// Preparation

std::string SculptableMesh::SourceProblem(const platform::SkinnedMeshRenderer* renderer) const {
  if (renderer == nullptr) return "has no SkinnedMeshRenderer to prepare from";
  const Mesh* source = renderer->SharedMesh();
  if (source == nullptr) return "has a SkinnedMeshRenderer without a mesh";
  const std::string meshName = "[" + source->Name() + "]";
  const size_t n = source->Vertices().size();
  if (n == 0) return "has an empty mesh " + meshName;
  // Has to come before the triangle test, which indexes the positions by triangle corner and makes
  // no range check itself.
  if (std::string invalid = source->Validate(); !invalid.empty()) {
    return "has a mesh " + meshName + " that cannot be used: " + invalid;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!Finite(source->Vertices()[i]))
      return Format("has a non-finite vertex {0} in mesh {1}", i, meshName);
  }
  const platform::BlendShape* shape = source->GetBlendShape(blendShapeIndex);
  if (shape == nullptr) {
    return Format("has no blend shape {0} in mesh {1} ({2} shapes)", blendShapeIndex, meshName,
                  source->BlendShapeCount());
  }
  if (shape->frames.empty()) {
    return Format("has a blend shape [{0}] without frames in mesh {1}", shape->name, meshName);
  }
  // Only the first frame is checked, because BakeMeshWithBlendShape reads frame 0 and no other.
  const platform::BlendShapeFrame& frame = shape->frames.front();
  for (const std::string& problem :
       {DeltaProblem(frame.deltaVertices, "delta positions", n, false),
        DeltaProblem(frame.deltaNormals, "delta normals", n, true),
        DeltaProblem(frame.deltaTangents, "delta tangents", n, true)}) {
    if (!problem.empty()) {
      return "has a blend shape [" + shape->name + "] in mesh " + meshName + " that " + problem;
    }
  }
  // A triangle without area has no normal or tangent, and the brush could never shape it.
  const std::vector<Vector3>& positions = source->Vertices();
  const std::vector<int> triangles = source->Triangles();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    const Vector3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
    // The squared cross product equals |e1|² |e2|² sin² of the angle between the edges, so the
    // limit of 1e-12 below rejects triangles whose sine is about 1e-6 or less, whatever their
    // size. The negated comparison also rejects zero-length edges and NaN.
    const float area2 = glm::dot(glm::cross(e1, e2), glm::cross(e1, e2));
    // Relative to the edge lengths, so that nearly collinear corners count as well.
    if (a == b || b == c || a == c || !(area2 > 1e-12f * glm::dot(e1, e1) * glm::dot(e2, e2))) {
      return Format("has a degenerate triangle {0} ({1}, {2}, {3}) in mesh {4}", t / 3, a, b, c,
                    meshName);
    }
  }
  return {};
}

// Bakes the renderer's current state into `mesh`, adds the first frame's deltas scaled per vertex,
// and returns the starting weight of each vertex. Without a plane, or with a blend distance of
// zero or less, both the scale and the returned weight are `weight` throughout.
std::vector<float> SculptableMesh::BakeMeshWithBlendShape(
    platform::SkinnedMeshRenderer& renderer, Mesh& mesh, int blendShape, float weight,
    const platform::Transform* separationPlane, float separationBlendDist) {
  Mesh* source = renderer.SharedMesh();
  // Tangents come from the uv; a mesh without uv gets a fixed tangent below instead of an error.
  if (source->Tangents().empty() && !source->Uv().empty() && !source->Normals().empty()) {
    // This changes the shared source mesh itself, so its other users see the new tangents as well.
    source->RecalculateTangents();
  }
  renderer.BakeMesh(mesh);
  if (mesh.SubMeshCount() > 1) {
    // The triangles are taken out before the count is cut to one, then put back as a single
    // submesh. That fits the one material Prepare puts in slot 0.
    std::vector<int> all = mesh.Triangles();
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(std::move(all), 0);
  }
  const size_t n = mesh.Vertices().size();
  if (mesh.Normals().size() != n) mesh.RecalculateNormals();
  std::vector<Vector3> positions = mesh.Vertices();
  std::vector<Vector3> normals = mesh.Normals();
  std::vector<Vector4> tangents = mesh.Tangents();
  // The loop below indexes normals and tangents by vertex, so both arrays must have n entries by
  // now.
  if (tangents.size() != n) tangents.assign(n, Vector4(1, 0, 0, 1));
  std::vector<Vector3> dv, dn, dt;
  source->GetBlendShapeFrameVertices(blendShape, 0, dv, dn, dt);

  const bool usePlane = separationBlendDist > 0.0f && separationPlane != nullptr;
  const Vector3 planePoint = usePlane ? separationPlane->Position() : Vector3(0);
  const Vector3 planeNormal = usePlane ? separationPlane->Forward() : Vector3(0);
  const platform::Transform* own = renderer.GetTransform();
  std::vector<float> result(n);
  for (size_t i = 0; i < n; ++i) {
    float u = weight, s = weight;
    if (usePlane) {
      // The plane lies in world space while baked positions are local, so each vertex is
      // transformed before its signed distance is taken.
      const Vector3 world = own != nullptr ? own->TransformPoint(positions[i]) : positions[i];
      const float d = glm::dot(planeNormal, world - planePoint);
      if (d < 0.0f) {
        // Behind the plane the shape is applied in reverse, and the vertex counts as more complete
        // the deeper it lies. With weight 0 and blend distance 0.5, a vertex 0.25 behind gets u =
        // -0.5 and s = 0.5; at 0.5 behind they are -1 and 1.
        u = platform::Mathf::Lerp(weight, -1.0f, -d / separationBlendDist);
        s = -u;
      }
    }
    positions[i] += dv[i] * u;
    normals[i] += dn[i] * u;
    // Only the direction is blended; w holds the handedness of the tangent frame and must stay as
    // it was.
    tangents[i] = Vector4(Vector3(tangents[i]) + dt[i] * u, tangents[i].w);
    result[i] = s;
  }
  mesh.SetVertices(std::move(positions));
  mesh.SetNormals(std::move(normals));
  mesh.SetTangents(std::move(tangents));
  return result;
}

// Runs once: after a success the skinned renderer is gone and further calls return at once. A
// failed source check changes nothing on the object, so Prepare can be called again when the
// source has been corrected.
void SculptableMesh::Prepare() {
  if (prepared) return;
  auto* renderer = GetComponent<platform::SkinnedMeshRenderer>();
  if (std::string problem = SourceProblem(renderer); !problem.empty()) {
    platform::Log::Error("SculptableMesh: " + ObjectName() + " " + problem);
    return;
  }
  skinnedMeshRenderer = renderer;
  meshCollider = GetComponent<platform::MeshCollider>();

  std::unique_ptr<platform::Material> material;
  // The material is copied while the skinned renderer still exists; the new renderer takes over
  // the copy, so sculpting does not touch the shared one.
  if (const platform::Material* shared = renderer->GetMaterial()) {
    material = std::make_unique<platform::Material>(*shared);
  }

  mesh = std::make_unique<Mesh>(renderer->SharedMesh()->Name() + " (sculpted)");
  weights = BakeMeshWithBlendShape(*renderer, *mesh, blendShapeIndex, 1.0f - defaultWeight,
                                   separationPlane.Get(), separationPlaneBlendFactor);
  // Init goes back to these weights, so they are kept apart from the ones the brush changes.
  defaultWeights = weights;
  const size_t n = weights.size();
  subSideWeights.assign(n, 0.0f);
  colors32.assign(n, Color32());
  startVertices = mesh->Vertices();
  startNormals = mesh->Normals();
  startTangents = mesh->Tangents();
  vertices = startVertices;
  normals = startNormals;
  tangents = startTangents;

  {
    Mesh target(mesh->Name() + " target");
    // The finished shape comes from the renderer itself, set to the full blend shape weight of
    // 100, so the bake adds nothing (weight 0). With a null plane the last argument has no effect.
    // This must follow the start bake, which reads the renderer before its weight is changed.
    renderer->SetBlendShapeWeight(blendShapeIndex, 100.0f);
    BakeMeshWithBlendShape(*renderer, target, blendShapeIndex, 0.0f, nullptr, defaultWeight);
    ComputeVerticesOffsets(startVertices, target.Vertices(), startNormals, target.Normals(),
                           startTangents, target.Tangents());
  }

  // The shadow settings are read here because the renderer is destroyed before this method ends.
  const platform::ShadowCastingMode shadows = renderer->ShadowCasting();
  const bool receiveShadows = renderer->ReceiveShadows();
  auto* filter = GetComponent<platform::MeshFilter>();
  if (filter == nullptr) filter = GetGameObject()->AddComponent<platform::MeshFilter>();
  filter->SetMesh(mesh.get());
  auto* meshRenderer = GetGameObject()->AddComponent<platform::MeshRenderer>();
  if (material) Material = meshRenderer->AdoptMaterial(0, std::move(material));
  meshRenderer->SetShadowCasting(shadows);
  meshRenderer->SetReceiveShadows(receiveShadows);
  platform::DestroyImmediate(renderer);

  ConvertWeightsToColors();
  // The baseline for GetProgression, taken before a brush can change a weight: vertices that begin
  // complete do not count as progress.
  startWeightSum = GetWeightSum();

  if (platform::MeshCollider* collider = meshCollider.Get()) collider->SetSharedMesh(mesh.get());
  if (platform::MeshFilter* extra = additional.Get()) extra->SetMesh(mesh.get());

  mesh->RecalculateBounds();
  const platform::Bounds bounds = mesh->GetBounds();
  // WriteShape does not ask for new bounds, so these have to leave room for vertices that move
  // later. A multiplier of 1.5 turns a size of 2 into 3 around the same centre.
  mesh->SetBounds(platform::Bounds(bounds.center, bounds.Size() * boundsSizeMultiplier));

  ComputeWorldDistances();
  // Set last, so the brushes, Init and the progression stay shut until all arrays are filled.
  prepared = true;
}

// Entry i of both shapes must be the same vertex. That holds because both are baked from one
// renderer and the vertices are never reordered here.
void SculptableMesh::ComputeVerticesOffsets(const std::vector<Vector3>& startVerts,
                                            const std::vector<Vector3>& endVerts,
                                            const std::vector<Vector3>& startNorms,
                                            const std::vector<Vector3>& endNorms,
                                            const std::vector<Vector4>& startTans,
                                            const std::vector<Vector4>& endTans) {
  const size_t n = startVerts.size();
  endVerticesOffsets.resize(n);
  endNormalsOffsets.resize(n);
  endTangentsOffsets.resize(n);
  for (size_t i = 0; i < n; ++i) {
    endVerticesOffsets[i] = endVerts[i] - startVerts[i];
    endNormalsOffsets[i] = endNorms[i] - startNorms[i];
    endTangentsOffsets[i] = endTans[i] - startTans[i];
  }
}

// Stores how far each vertex travels in world units from start to finished shape, which Brush uses
// to slow down long moves. The lengths include the object's scale at the time of the call, in
// Prepare or Capture; a later change of scale does not reach them by itself.
void SculptableMesh::ComputeWorldDistances() {
  if (worldDistances.size() != vertices.size()) worldDistances.resize(vertices.size());
  const platform::Transform* own = GetTransform();
  for (size_t i = 0; i < worldDistances.size(); ++i) {
    worldDistances[i] = glm::length(own->TransformVector(endVerticesOffsets[i]));
  }
}

void SculptableMesh::ConvertWeightsToColors() {
  for (size_t i = 0; i < weights.size(); ++i) {
    const uint8_t g = Grey(weights[i]);
    colors32[i] = Color32(g, g, g, g);
  }
  mesh->SetColors32(colors32);
}

// ---------------------------------------------------------------------------------------------
// Brushes

inline void SculptableMesh::Blend(size_t i, float amount) {
  // The blend begins at the start shape, not at the current one, so repeated calls with the same
  // amount do not add up.
  vertices[i] = AddOffset(startVertices[i], endVerticesOffsets[i], amount);
  normals[i] = AddOffset(startNormals[i], endNormalsOffsets[i], amount);
  tangents[i] = AddOffset(startTangents[i], endTangentsOffsets[i], amount);
}

// Returns the reason a stroke can't run, or an empty string; `camera` is set only once the other
// checks have passed. A negative strength is accepted and lowers weights.
std::string SculptableMesh::BrushProblem(const char* operation, Vector3 brushWorldPosition,
                                         float brushSizeViewport, float brushStrength,
                                         platform::Camera*& camera) {
  if (!prepared) return Format("needs to be prepared before {0}", operation);
  // Written as a negated comparison so that a NaN radius is refused too.
  if (!(brushSizeViewport > 0.0f) || !std::isfinite(brushSizeViewport)) {
    return Format("{0}: the brush radius {1} is not above zero", operation, brushSizeViewport);
  }
  if (!std::isfinite(brushStrength) || !Finite(brushWorldPosition)) {
    return Format("{0}: the brush at {1} with strength {2} is not finite", operation,
                  brushWorldPosition, brushStrength);
  }
  camera = RefreshCamera();
  if (camera == nullptr) return Format("{0}: no camera for the brush", operation);
  return {};
}

void SculptableMesh::MeasureBrushDistances(const platform::Camera& camera,
                                           Vector3 brushWorldPosition) {
  const platform::Matrix4x4 worldToVP = VPSpace::ComputeWorldToVPMatrix(&camera);
  // The working positions are in the mesh's local space: project them in one step.
  const VPProjector localToVP(worldToVP * GetTransform()->LocalToWorldMatrix());
  // The brush centre goes through the same world-to-viewport matrix as the vertices, so that both
  // can be subtracted.
  const Vector2 b = VPSpace::FastToViewport(brushWorldPosition, worldToVP);
  const Vector2 ratio = VPSpace::GetRatioVec();
  const size_t n = vertices.size();
  brushDistances_.resize(n);
  const Vector3* position = vertices.data();
  float* squared = brushDistances_.data();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = localToVP(position[i]);
    const float ex = (p.x - b.x) * ratio.x, ey = (p.y - b.y) * ratio.y;
    // Distances stay squared because Brush compares them with the squared radius, which saves a
    // root per vertex.
    squared[i] = ex * ex + ey * ey;
  }
}

// Moves the weights in `brushed` for the vertices inside the radius and calls `changed` with the
// index and new weight of those that really changed. `brushed` needs one entry per vertex. The
// result is the sum of absolute weight changes; it is 0 when nothing changed or when a problem was
// logged, and callers use that to skip the upload.
template <class Changed>
float SculptableMesh::Brush(const char* operation, std::vector<float>& brushed,
                            Vector3 brushWorldPosition, float brushSizeViewport,
                            float brushStrength, Changed changed) {
  platform::Camera* camera = nullptr;
  if (std::string problem =
          BrushProblem(operation, brushWorldPosition, brushSizeViewport, brushStrength, camera);
      !problem.empty()) {
    platform::Log::Error("SculptableMesh: " + ObjectName() + " " + problem);
    return 0.0f;
  }
  MeasureBrushDistances(*camera, brushWorldPosition);
  const float r2 = brushSizeViewport * brushSizeViewport;
  const float inverseR2 = 1.0f / r2;
  // Settings and arrays in locals: the stores below are floats, which could otherwise alias
  // this object's float fields and make the compiler reload them for every vertex.
  const float maxSlowdown = maxSculptDistSlowdown, slowdownPerUnit = sculptDistSlowdown;
  const float* squared = brushDistances_.data();
  const float* distances = worldDistances.data();
  float* weight = brushed.data();
  float total = 0.0f;
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i) {
    const float q = squared[i];
    if (!(q < r2)) continue;  // also a vertex in the camera's plane (non-finite q)
    // Falls from 1 at the centre to 0 at the rim with the square of the distance: at half the
    // radius it is 0.75.
    const float falloff = 1.0f - platform::Mathf::Clamp01(q * inverseR2);
    const float slowdown = std::min(maxSlowdown, distances[i] * slowdownPerUnit);
    const float old = weight[i];
    // With falloff 0.75, strength 0.1 and slowdown 1, the weight grows by about 0.075. The added
    // 0.0001 keeps the divisor off zero for a vertex that has no distance to travel; such a vertex
    // jumps to its limit almost at once.
    const float now =
        platform::Mathf::Clamp01(old + falloff * brushStrength / (slowdown + 0.0001f));
    weight[i] = now;
    // A vertex already held at 0 or 1 by the clamp is skipped, so it costs no blending and adds
    // nothing to the total.
    if (now != old) {
      changed(i, now);
      total += std::fabs(old - now);
    }
  }
  return total;
}

// Callers upload the positions first, so that the collider and the callback get the new shape.
// Besides this method, only Prepare and Capture hand the mesh to the collider; Init and FinishUp
// do not.
void SculptableMesh::ShowBrushChange(bool updateMeshCollider) {
  mesh->SetColors32(colors32);
  if (platform::MeshCollider* collider = meshCollider.Get(); collider && updateMeshCollider) {
    collider->SetSharedMesh(mesh.get());
  }
  if (OnMeshModified) OnMeshModified();
}

float SculptableMesh::ModifyMesh(Vector3 brushWorldPosition, float brushSizeViewport,
                                 float brushStrength, bool updateMeshCollider) {
  // The arrays in locals, for the same reason as the brush's own.
  Vector3* position = vertices.data();
  Vector3* normal = normals.data();
  Vector4* tangent = tangents.data();
  const Vector3 *startPosition = startVertices.data(), *positionOffset = endVerticesOffsets.data();
  const Vector3 *startNormal = startNormals.data(), *normalOffset = endNormalsOffsets.data();
  const Vector4 *startTangent = startTangents.data(), *tangentOffset = endTangentsOffsets.data();
  Color32* colour = colors32.data();
  // The lambda holds copies of these pointers. They stay valid during the stroke because Brush
  // resizes only brushDistances_.
  const float total = Brush("ModifyMesh", weights, brushWorldPosition, brushSizeViewport,
                            brushStrength, [=](size_t i, float now) {
                              // The blend rule, spelled out in the hot loop.
                              position[i] = AddOffset(startPosition[i], positionOffset[i], now);
                              normal[i] = AddOffset(startNormal[i], normalOffset[i], now);
                              tangent[i] = AddOffset(startTangent[i], tangentOffset[i], now);
                              // The colours of the other vertices already show their
                              // unchanged weights.
                              const uint8_t g = Grey(now);
                              colour[i] = Color32(g, g, g, g);
                            });
  if (total > 0.0f) {
    WriteShape();
    ShowBrushChange(updateMeshCollider);
  }
  return total;
}

float SculptableMesh::SubsideMesh(Vector3 brushWorldPosition, float brushSizeViewport,
                                  float brushStrength, bool updateMeshCollider) {
  Vector3* position = vertices.data();
  const float total = Brush("SubsideMesh", subSideWeights, brushWorldPosition, brushSizeViewport,
                            brushStrength, [=](size_t i, float now) {
                              // The lift is the new weight itself, so repeated passes add up
                              // until the weight is 1.
                              position[i].y += now;
                            });
  if (total > 0.0f) {
    mesh->SetVertices(vertices);
    // The main weights did not change, so neither did the colours; they are written again with
    // the positions, as after every change.
    ShowBrushChange(updateMeshCollider);
  }
  return total;
}

void SculptableMesh::WriteShape() {
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetTangents(tangents);
}

// Keeps the assigned camera while it is active and enabled. Otherwise the main camera is stored in
// its place, so the earlier one does not come back by itself. The result is null when there is no
// main camera either.
platform::Camera* SculptableMesh::RefreshCamera() {
  if (platform::Camera* current = cam.Get(); current && current->IsActiveAndEnabled()) {
    return current;
  }
  cam = platform::Camera::Main();
  return cam.Get();
}

// ---------------------------------------------------------------------------------------------
// Progression

float SculptableMesh::GetWeightSum() const {
  float sum = 0.0f;
  for (float w : weights) sum += Completion(w);
  return sum;
}

// Unlike GetWeightSum this is an average, so it already lies on the scale of a progression and
// needs no baseline.
float SculptableMesh::GetSubWeightSum() const {
  if (subSideWeights.empty()) return 0.0f;
  float sum = 0.0f;
  for (float w : subSideWeights) sum += Completion(w);
  return sum / static_cast<float>(subSideWeights.size());
}

float SculptableMesh::GetProgression() const {
  if (!prepared) return 0.0f;
  // The range is the weight still missing at the start. With 100 vertices and a start sum of 40 it
  // is 60, so a current sum of 70 gives 0.5.
  const float range = static_cast<float>(weights.size()) - startWeightSum;
  // Every vertex started complete: there is nothing left to progress over.
  if (!(range > 0.0f)) return 1.0f;
  return platform::Mathf::Clamp01((GetWeightSum() - startWeightSum) / range);
}

float SculptableMesh::GetSubProgression() const {
  return GetSubWeightSum();
}

// The mean world length of the full offsets, whatever the current weights are. It is worked out
// afresh instead of read from worldDistances, so it follows the present scale of the object.
float SculptableMesh::GetTotalDeformationMetric() const {
  if (startVertices.empty()) return 0.0f;
  const platform::Transform* own = GetTransform();
  float sum = 0.0f;
  for (const Vector3& offset : endVerticesOffsets) {
    sum += glm::length(own->TransformVector(offset));
  }
  return sum / static_cast<float>(startVertices.size());
}

// ---------------------------------------------------------------------------------------------
// Reset, finishing, capture

void SculptableMesh::Init() {
  if (!prepared) return;
  // A finishing routine left running would overwrite the reset weights on its next frame. Once
  // stopped, it does not reach the line that clears the flag, so that is done here.
  StopAllRoutines();
  finishingUp = false;
  for (size_t i = 0; i < weights.size(); ++i) {
    weights[i] = defaultWeights[i];
    Blend(i, weights[i]);
  }
  WriteShape();
  ConvertWeightsToColors();
  if (OnMeshModified) OnMeshModified();
}

void SculptableMesh::FinishUp(float duration) {
  finishingUp = false;
  // Stops an earlier finishing run before a new one starts, since two would write the same
  // weights.
  StopAllRoutines();
  if (!prepared) {
    platform::Log::Error("SculptableMesh: " + ObjectName() +
                         " needs to be prepared before FinishUp");
    return;
  }
  StartRoutine(FinishingRoutine(duration));
}

platform::Routine SculptableMesh::FinishingRoutine(float duration) {
  finishingUp = true;
  const double start = platform::Time::ScaledTime();
  // A copy of the weights at the start: each frame interpolates from it, so the speed is even and
  // does not depend on the frame rate. A weight of 0.4 stands at 0.7 halfway through.
  const std::vector<float> from = weights;
  for (;;) {
    const double elapsed = platform::Time::ScaledTime() - start;
    // A duration of zero or less gives t = 1 on the first pass, which finishes without waiting for
    // a frame.
    const float t =
        duration > 0.0f ? platform::Mathf::Clamp01(static_cast<float>(elapsed / duration)) : 1.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
      weights[i] = platform::Mathf::Lerp(from[i], 1.0f, t);
      Blend(i, weights[i]);
    }
    WriteShape();
    ConvertWeightsToColors();
    // Tested after the upload, so the final state with every weight at 1 is shown before the loop
    // ends.
    if (t >= 1.0f) break;
    co_await platform::NextFrame();
  }
  finishingUp = false;
}

// Makes the shape on display the new start shape while weights and offsets stay, so the finished
// shape shifts along with the start. If the filter shows another mesh, its data is copied into the
// own mesh and the filter is pointed back at that one.
void SculptableMesh::Capture() {
  if (!prepared) {
    platform::Log::Error("SculptableMesh: " + ObjectName() +
                         " needs to be prepared before a capture");
    return;
  }
  auto* filter = GetComponent<platform::MeshFilter>();
  const Mesh* shown =
      filter != nullptr && filter->GetMesh() != nullptr ? filter->GetMesh() : mesh.get();
  const size_t n = weights.size();
  // The offsets and weights are matched to vertices by index, so a mesh with other counts can't be
  // taken over. Nothing has been changed up to here.
  if (shown->Vertices().size() != n || shown->Normals().size() != n ||
      shown->Tangents().size() != n) {
    platform::Log::Error(
        Format("SculptableMesh: {0} shows a mesh [{1}] of {2} vertices instead "
               "of its {3}; nothing captured",
               ObjectName(), shown->Name(), shown->Vertices().size(), n));
    return;
  }
  startVertices = shown->Vertices();
  startNormals = shown->Normals();
  startTangents = shown->Tangents();
  vertices = startVertices;
  normals = startNormals;
  tangents = startTangents;
  WriteShape();
  ComputeWorldDistances();
  if (filter == nullptr) filter = GetGameObject()->AddComponent<platform::MeshFilter>();
  filter->SetMesh(mesh.get());
  if (platform::MeshCollider* collider = meshCollider.Get()) collider->SetSharedMesh(mesh.get());
}

// Gives the caller an own mesh with the finished shape, or null when there is no sculpted mesh.
// Triangles and colours come from the copy, so the colours still show the current weights.
std::unique_ptr<Mesh> SculptableMesh::CreateTargetMesh() const {
  if (!mesh) return nullptr;
  auto target = std::make_unique<Mesh>(*mesh);
  target->SetName(mesh->Name() + " target");
  const size_t n = startVertices.size();
  std::vector<Vector3> positions(n), targetNormals(n);
  std::vector<Vector4> targetTangents(n);
  for (size_t i = 0; i < n; ++i) {
    positions[i] = AddOffset(startVertices[i], endVerticesOffsets[i], 1.0f);
    targetNormals[i] = AddOffset(startNormals[i], endNormalsOffsets[i], 1.0f);
    targetTangents[i] = AddOffset(startTangents[i], endTangentsOffsets[i], 1.0f);
  }
  target->SetVertices(std::move(positions));
  target->SetNormals(std::move(targetNormals));
  target->SetTangents(std::move(targetTangents));
  // Replaces the enlarged bounds that came with the copy by ones that fit the finished shape.
  target->RecalculateBounds();
  return target;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void SculptableMesh::OnDisable() {
  // The stopped routine can't clear the flag itself.
  finishingUp = false;
  StopAllRoutines();
}

void SculptableMesh::OnDestroy() {
  // With the flag down, the brushes, Init, FinishUp and Capture turn back before touching the
  // emptied arrays. GetTotalDeformationMetric does not look at the flag; the empty startVertices
  // make it return 0.
  prepared = false;
  mesh.reset();
  weights = {};
  defaultWeights = {};
  startVertices = {};
  startNormals = {};
  startTangents = {};
  endVerticesOffsets = {};
  endNormalsOffsets = {};
  endTangentsOffsets = {};
  vertices = {};
  normals = {};
  tangents = {};
  colors32 = {};
}

}  // namespace game
