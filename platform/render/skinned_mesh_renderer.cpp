/*
 * Deforms a mesh on the CPU: blend shape deltas are added first, then the bones carry the result.
 * Pose does this for both bakes, one filling a whole mesh and the other only positions. For
 * drawing, the deformed copy is kept in posed_ and baked again when the weights, the bones or the
 * source mesh may have changed. Posed vertices stay in the renderer's local space, so a draw still
 * applies its local-to-world matrix.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

// The delta factor of each frame of `shape` at `weight`: frames apply in full at their own
// weight, linearly toward 0 below the first frame and between neighbouring frames.
void AddShape(const BlendShape& shape, float weight, size_t n, std::vector<Vector3>& v,
              std::vector<Vector3>& nrm, std::vector<Vector4>& tan) {
  const auto& frames = shape.frames;
  if (frames.empty() || weight == 0.0f) return;
  auto apply = [&](const BlendShapeFrame& f, float k) {
    if (k == 0.0f) return;
    for (size_t i = 0; i < n && i < f.deltaVertices.size(); ++i) v[i] += f.deltaVertices[i] * k;
    if (!nrm.empty()) {
      for (size_t i = 0; i < n && i < f.deltaNormals.size(); ++i) nrm[i] += f.deltaNormals[i] * k;
    }
    if (!tan.empty()) {
      for (size_t i = 0; i < n && i < f.deltaTangents.size(); ++i) {
        tan[i] += Vector4(f.deltaTangents[i] * k, 0.0f);
      }
    }
  };
  // Weights are not clamped. With frames at 50 and 100, weight 25 applies half of the first frame,
  // 75 half of each, and 150 the last at 1.5.
  if (weight <= frames.front().weight || frames.size() == 1) {
    apply(frames.front(), weight / frames.front().weight);
    return;
  }
  for (size_t k = 0; k + 1 < frames.size(); ++k) {
    const float w0 = frames[k].weight, w1 = frames[k + 1].weight;
    if (weight <= w1) {
      // The earlier tests put weight above w0, and this one no higher than w1, so the divisor is
      // positive.
      const float t = (weight - w0) / (w1 - w0);
      apply(frames[k], 1.0f - t);
      apply(frames[k + 1], t);
      return;
    }
  }
  apply(frames.back(), weight / frames.back().weight);
}

}  // namespace

// posed_ is left out, so the copy bakes a mesh of its own instead of drawing the other renderer's.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other), mesh_(other.mesh_), bones_(other.bones_), weights_(other.weights_) {}

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
  mesh_ = mesh;
  // Weights are kept by shape index, which has no meaning in another mesh, so they start again at
  // 0.
  weights_.assign(mesh ? mesh->BlendShapeCount() : 0, 0.0f);
  poseDirty_ = true;
}

void SkinnedMeshRenderer::SetBones(std::vector<Handle<Transform>> bones) {
  bones_ = std::move(bones);
  poseDirty_ = true;
}

bool SkinnedMeshRenderer::IndexOk(int index, const char* operation) const {
  Mesh* mesh = mesh_.Get();
  const int count = mesh ? mesh->BlendShapeCount() : 0;
  if (index >= 0 && index < count) return true;
  Log::Error("SkinnedMeshRenderer [" + (GetGameObject() ? GetGameObject()->Name() : Name()) +
             "]: " + operation + ": blend shape index " + std::to_string(index) + " outside its " +
             std::to_string(count) + " shapes");
  return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (!IndexOk(index, "GetBlendShapeWeight")) return 0.0f;
  return index < static_cast<int>(weights_.size()) ? weights_[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (!IndexOk(index, "SetBlendShapeWeight")) return;
  // weights_ is sized when the mesh is set, so a shape added to the mesh later has no slot until
  // its weight is written; until then it reads as 0.
  if (static_cast<int>(weights_.size()) <= index) weights_.resize(index + 1, 0.0f);
  weights_[index] = weight;
  poseDirty_ = true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  Mesh* source = mesh_.Get();
  if (source == nullptr) {
    out.Clear();
    return;
  }
  // A mesh baked from this source before keeps its triangles: only the vertex arrays change,
  // and its index buffer is not sent again.
  bool sameTopology = out.VertexCount() == source->VertexCount() &&
                      out.SubMeshCount() == source->SubMeshCount() && out.BlendShapeCount() == 0 &&
                      out.BoneWeights().empty();
  for (int s = 0; sameTopology && s < source->SubMeshCount(); ++s) {
    sameTopology = out.GetTriangles(s) == source->GetTriangles(s);
  }
  // Shapes or bone weights left in out also lead here, since the baked vertices already contain
  // their effect.
  if (!sameTopology) out.Clear();
  std::vector<Vector3> v = source->Vertices();
  std::vector<Vector3> nrm = source->Normals();
  std::vector<Vector4> tan = source->Tangents();
  Pose(*source, v, nrm, tan);
  out.SetVertices(std::move(v));
  out.SetNormals(std::move(nrm));
  out.SetTangents(std::move(tan));
  out.SetUv(source->Uv());
  out.SetColors32(source->Colors32());
  if (!sameTopology) {
    out.SetSubMeshCount(source->SubMeshCount());
    for (int s = 0; s < source->SubMeshCount(); ++s) out.SetTriangles(source->GetTriangles(s), s);
  }
  // WorldBounds reads these bounds through posed_, so they must follow the new positions.
  out.RecalculateBounds();
}

void SkinnedMeshRenderer::Pose(const Mesh& source, std::vector<Vector3>& v,
                               std::vector<Vector3>& nrm, std::vector<Vector4>& tan) const {
  const size_t n = source.Vertices().size();
  for (int s = 0; s < source.BlendShapeCount(); ++s) {
    const float w = s < static_cast<int>(weights_.size()) ? weights_[s] : 0.0f;
    AddShape(*source.GetBlendShape(s), w, n, v, nrm, tan);
  }
  const auto& boneWeights = source.BoneWeights();
  const auto& bindposes = source.Bindposes();
  // Skinning needs one weight record per vertex; with any other count the vertices keep their
  // blend-shaped positions.
  if (!bones_.empty() && boneWeights.size() == n && GetTransform() != nullptr) {
    std::vector<Matrix4x4> skin(bones_.size(), Matrix4x4(1.0f));
    const Matrix4x4 toLocal = GetTransform()->WorldToLocalMatrix();
    for (size_t b = 0; b < bones_.size(); ++b) {
      Transform* bone = bones_[b].Get();
      const Matrix4x4 bind = b < bindposes.size() ? bindposes[b] : Matrix4x4(1.0f);
      // Read from the right: mesh space to bone space, to world, to the renderer's local space. A
      // missing bone takes the renderer's own matrix, which cancels toLocal and leaves only bind.
      skin[b] = toLocal *
                (bone ? bone->LocalToWorldMatrix() : GetTransform()->LocalToWorldMatrix()) * bind;
    }
    for (size_t i = 0; i < n; ++i) {
      Matrix4x4 m(0.0f);
      float total = 0.0f;
      for (int k = 0; k < 4; ++k) {
        const int index = boneWeights[i].boneIndex[k];
        const float w = boneWeights[i].weight[k];
        if (w <= 0.0f || index < 0 || index >= static_cast<int>(skin.size())) continue;
        m += skin[index] * w;
        total += w;
      }
      // A vertex with no usable influence keeps its blend-shaped position.
      if (total <= 0.0f) continue;
      // Skipped influences leave the sum short of 1, which would pull the vertex toward the
      // origin. Weights 0.5 and 0.25 total 0.75 and become 2/3 and 1/3.
      m *= 1.0f / total;
      v[i] = Vector3(m * Vector4(v[i], 1.0f));
      const glm::mat3 r(m);
      // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
      // Tangents lie in the surface, so they take r itself, and their w is kept.
      if (i < nrm.size()) nrm[i] = glm::normalize(glm::inverse(glm::transpose(r)) * nrm[i]);
      if (i < tan.size()) tan[i] = Vector4(glm::normalize(r * Vector3(tan[i])), tan[i].w);
    }
  }
}

void SkinnedMeshRenderer::BakePositions(std::vector<Vector3>& positions) const {
  Mesh* source = mesh_.Get();
  if (source == nullptr) {
    positions.clear();
    return;
  }
  positions.assign(source->Vertices().begin(), source->Vertices().end());
  // Left empty, these make AddShape and the skinning loop skip the normal and tangent work.
  std::vector<Vector3> noNormals;
  std::vector<Vector4> noTangents;
  Pose(*source, positions, noNormals, noTangents);
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  Mesh* source = mesh_.Get();
  if (!source) return Bounds(GetTransform()->Position(), Vector3(0));
  // posed_ holds the pose of the last draw; before the first one, the source's own bounds are
  // used.
  const Mesh* shown = posed_ ? posed_.get() : source;
  return shown->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void SkinnedMeshRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
  Mesh* source = mesh_.Get();
  if (!source) return;
  // Bones move without telling us, so a boned mesh is posed every time it is drawn.
  if (!posed_) posed_ = std::make_unique<Mesh>(source->Name() + " (posed)");
  if (poseDirty_ || !bones_.empty() || posedVersion_ != source->Version()) {
    BakeMesh(*posed_);
    poseDirty_ = false;
    posedVersion_ = source->Version();
  }
  // A submesh without a material slot, or whose material is gone, is not drawn. The items point at
  // posed_, so it must stay alive until they are used.
  const int count = std::min(posed_->SubMeshCount(), static_cast<int>(materials_.size()));
  for (int i = 0; i < count; ++i) {
    if (Material* m = materials_[i].Get()) {
      out.push_back({posed_.get(), i, m, GetTransform()->LocalToWorldMatrix(), this});
    }
  }
}

// Without a mesh the result is -1, which IndexOk refuses with a logged error if it is passed on to
// the weight methods.
int SkinnedMeshRenderer::BlendShapeIndex(std::string_view name) const {
  const Mesh* mesh = mesh_.Get();
  return mesh ? mesh->GetBlendShapeIndex(std::string(name)) : -1;
}

}  // namespace platform
