/*
 * Turns the object's mesh and materials into draw items and a world-space box. Both methods look
 * up the MeshFilter on each call, so a changed mesh shows at once.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"

namespace platform {

Bounds MeshRenderer::WorldBounds() const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->GetMesh() : nullptr;
  // Without a mesh the box has no size and sits at the object's position.
  if (!mesh) return Bounds(GetTransform()->Position(), Vector3(0));
  return mesh->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
  MeshFilter* filter = GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->GetMesh() : nullptr;
  if (!mesh) return;
  // Sub-meshes without a material are skipped: three sub-meshes with two materials draw 0 and 1.
  const int count = std::min(mesh->SubMeshCount(), static_cast<int>(materials_.size()));
  for (int i = 0; i < count; ++i) {
    if (Material* m = materials_[i].Get()) {
      out.push_back({mesh, i, m, GetTransform()->LocalToWorldMatrix(), this});
    }
  }
}

}  // namespace platform
