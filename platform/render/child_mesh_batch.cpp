/*
 * Merges the children's meshes into one mesh and emits a draw for each material group.
 * CollectDraws runs Refresh first, which compares the children with the parts recorded by the last
 * Build, builds again if they differ, and then collapses or restores the vertex ranges of parts
 * whose visibility changed. The member positions keep the full vertices while the mesh holds what
 * is drawn, so both must share one layout. Build also marks the child renderers as drawn by this
 * component.
 */
#include "platform/render/child_mesh_batch.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

bool Shown(const Transform& child, const MeshRenderer& renderer) {
  return child.GetGameObject()->ActiveInHierarchy() && renderer.Enabled();
}

}  // namespace

ChildMeshBatch::~ChildMeshBatch() = default;

void ChildMeshBatch::OnEnable() {
  // No child count equals -1, so the next Refresh is sure to build.
  childCount_ = -1;  // the children may have changed while this was off
}

Matrix4x4 ChildMeshBatch::PoseOf(const Transform& child) const {
  // Translation times rotation times scale: a vertex is scaled first, then turned, then moved.
  Matrix4x4 m = glm::translate(Matrix4x4(1.0f), child.LocalPosition());
  m *= glm::mat4_cast(child.LocalRotation());
  return glm::scale(m, child.LocalScale());
}

int ChildMeshBatch::ShownPartCount() const {
  return static_cast<int>(
      std::count_if(parts_.begin(), parts_.end(), [](const Part& part) { return part.shown; }));
}

bool ChildMeshBatch::ChildrenChanged() const {
  const Transform* self = GetTransform();
  // Compared with the child count at the last build, not the number of parts, since children
  // without a mesh or material are not parts.
  if (childCount_ != self->ChildCount()) return true;
  for (const Part& part : parts_) {
    Transform* child = part.child.Get();
    MeshRenderer* renderer = part.renderer.Get();
    Mesh* mesh = part.mesh.Get();
    if (child == nullptr || renderer == nullptr || mesh == nullptr) return true;
    if (child->Parent() != self || mesh->Version() != part.meshVersion) return true;
    const MeshFilter* filter = child->GetGameObject()->GetComponent<MeshFilter>();
    if (filter == nullptr || filter->GetMesh() != mesh) return true;
    if (renderer->GetMaterial() != part.material.Get()) return true;
    // An exact comparison, so the slightest move of a child causes a full build.
    if (PoseOf(*child) != part.pose) return true;
  }
  return false;
}

void ChildMeshBatch::Build() {
  ++builds_;
  Transform* self = GetTransform();
  childCount_ = self->ChildCount();
  // Releases the old parts before they are forgotten, so a child that no longer qualifies draws
  // itself again. Those that still qualify are claimed anew below.
  for (const Part& part : parts_) {
    if (MeshRenderer* renderer = part.renderer.Get()) renderer->SetDrawnBy(nullptr);
  }
  parts_.clear();
  positions_.clear();

  // Parts in child order, triangles grouped by the material that draws them.
  std::vector<Material*> materials;
  std::vector<std::vector<int>> triangles;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  bool hasNormals = false, hasTangents = false, hasUv = false, hasColors = false;
  MeshRenderer* first = nullptr;
  for (Transform* child : self->Children()) {
    GameObject* object = child->GetGameObject();
    MeshFilter* filter = object->GetComponent<MeshFilter>();
    MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
    Mesh* mesh = filter ? filter->GetMesh() : nullptr;
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (mesh == nullptr || material == nullptr || mesh->VertexCount() == 0) continue;
    if (first == nullptr) first = renderer;
    Part part;
    part.child = child;
    part.renderer = renderer;
    part.mesh = mesh;
    part.meshVersion = mesh->Version();
    part.material = material;
    part.pose = PoseOf(*child);
    part.firstVertex = static_cast<int>(positions_.size());
    part.vertexCount = mesh->VertexCount();

    const Matrix4x4& pose = part.pose;
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // normal (1, 1, 0) turns toward (0.5, 1, 0). Tangents lie in the surface, so they use the pose
    // itself.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(pose)));
    const size_t n = static_cast<size_t>(part.vertexCount);
    const size_t base = positions_.size();
    for (const Vector3& v : mesh->Vertices()) positions_.push_back(Vector3(pose * Vector4(v, 1)));
    // Keeps each optional attribute either empty or as long as the positions. If a part of 4
    // vertices has no colors and the next, of 3, does, the first 4 are filled with white and then
    // 3 are copied; later parts without colors add white for their own vertices.
    auto append = [&](auto& out, const auto& in, bool& has, auto fallback, auto convert) {
      if (!in.empty() && !has) {
        has = true;
        out.assign(base, fallback);  // the parts before had none
      }
      if (!has) return;
      if (in.empty()) {
        out.insert(out.end(), n, fallback);
      } else {
        for (const auto& value : in) out.push_back(convert(value));
      }
    };
    append(normals, mesh->Normals(), hasNormals, Vector3(0, 0, -1),
           [&](const Vector3& v) { return glm::normalize(normalMatrix * v); });
    append(tangents, mesh->Tangents(), hasTangents, Vector4(1, 0, 0, 1), [&](const Vector4& t) {
      return Vector4(glm::normalize(glm::mat3(pose) * Vector3(t)), t.w);
    });
    append(uv, mesh->Uv(), hasUv, Vector2(0, 0), [](const Vector2& v) { return v; });
    append(colors, mesh->Colors32(), hasColors, Color32(255, 255, 255, 255),
           [](const Color32& c) { return c; });

    const std::vector<Material*> own = renderer->GetMaterials();
    // A sub-mesh without a matching material slot is left out, as is one whose slot is null.
    const int subMeshes = std::min(mesh->SubMeshCount(), static_cast<int>(own.size()));
    for (int s = 0; s < subMeshes; ++s) {
      if (own[static_cast<size_t>(s)] == nullptr) continue;
      // Groups by material identity across children, so entry i of the materials draws entry i of
      // the triangle lists.
      auto it = std::find(materials.begin(), materials.end(), own[static_cast<size_t>(s)]);
      size_t group = static_cast<size_t>(it - materials.begin());
      if (it == materials.end()) {
        materials.push_back(own[static_cast<size_t>(s)]);
        triangles.emplace_back();
      }
      for (int index : mesh->GetTriangles(s)) {
        // Indices count from the part's own first vertex: with 4 vertices before it, index 2
        // becomes 6.
        triangles[group].push_back(static_cast<int>(base) + index);
      }
    }
    renderer->SetDrawnBy(this);
    parts_.push_back(part);
  }

  if (parts_.empty()) {
    mesh_.reset();
    SetMaterials({});
    return;
  }
  if (!mesh_) mesh_ = std::make_unique<Mesh>(GetGameObject()->Name() + " batch");
  mesh_->Clear();
  // Copied rather than moved, because Refresh restores hidden parts from these positions.
  mesh_->SetVertices(positions_);
  if (hasNormals) mesh_->SetNormals(std::move(normals));
  if (hasTangents) mesh_->SetTangents(std::move(tangents));
  if (hasUv) mesh_->SetUv(std::move(uv));
  if (hasColors) mesh_->SetColors32(std::move(colors));
  mesh_->SetSubMeshCount(static_cast<int>(triangles.size()));
  for (size_t s = 0; s < triangles.size(); ++s) {
    mesh_->SetTriangles(std::move(triangles[s]), static_cast<int>(s));
  }
  mesh_->RecalculateBounds();  // of every part, shown or not: hiding keeps the bounds
  SetMaterials(materials);
  // One batch has one sorting setting, taken from the first part; it exists because the empty case
  // returned above.
  SetSortingLayerID(first->SortingLayerID());
  SetSortingOrder(first->SortingOrder());
}

void ChildMeshBatch::Refresh() {
  if (ChildrenChanged()) Build();
  if (!mesh_) return;
  std::vector<Vector3> vertices;
  for (Part& part : parts_) {
    // The handles can be dereferenced here: either ChildrenChanged just found them all alive or
    // Build just filled them.
    const bool shown = Shown(*part.child, *part.renderer);
    if (shown == part.shown) continue;
    // The vertices are copied out at the first change only. Each part has at least one vertex, so
    // an empty vector after the loop means nothing changed and the upload is skipped.
    if (vertices.empty()) vertices = mesh_->Vertices();
    part.shown = shown;
    const auto from = positions_.begin() + part.firstVertex;
    const auto to = vertices.begin() + part.firstVertex;
    if (shown) {
      std::copy(from, from + part.vertexCount, to);
    } else {
      // A part of 3 vertices starting at 4 gets vertices 4 to 6 all set to position 4; indices and
      // other parts stay untouched.
      std::fill(to, to + part.vertexCount, *from);  // every triangle of the part has no area
    }
  }
  if (vertices.empty()) return;
  const Bounds bounds = mesh_->GetBounds();  // of every part: hiding keeps the bounds
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetBounds(bounds);
}

Bounds ChildMeshBatch::WorldBounds() const {
  // Without a mesh this is a box of zero size at the object's position.
  if (!mesh_) return Bounds(GetTransform()->Position(), Vector3(0));
  return mesh_->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void ChildMeshBatch::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
  // Has to come before the mesh is looked at, since a build can create or drop it. The draws hold
  // a plain pointer to the mesh, which this component owns.
  Refresh();
  if (!mesh_ || ShownPartCount() == 0) return;
  const int count = std::min(mesh_->SubMeshCount(), static_cast<int>(materials_.size()));
  for (int i = 0; i < count; ++i) {
    if (Material* m = materials_[static_cast<size_t>(i)].Get()) {
      out.push_back({mesh_.get(), i, m, GetTransform()->LocalToWorldMatrix(), this});
    }
  }
}

}  // namespace platform
