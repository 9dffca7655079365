#include "platform/ui/canvas_draw_list.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {
namespace {

struct Drawable {
  Graphic* graphic;
  float alpha;
};

// The active graphics under `node` in drawing order with their groups' alpha, carried down the
// walk (the same product CanvasGroup::EffectiveAlpha gives, without a walk up per graphic).
void Collect(const Transform& node, float alpha, std::vector<Drawable>& out) {
  const GameObject* object = node.GetGameObject();
  if (!object->ActiveInHierarchy()) return;
  float own = 1.0f;
  bool ignoreParents = false;
  size_t first = out.size();
  for (const auto& component : object->Components()) {
    if (auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      if (!group->IsActiveAndEnabled()) continue;
      own *= group->Alpha();
      ignoreParents = ignoreParents || group->IgnoreParentGroups();
    } else if (auto* graphic = dynamic_cast<Graphic*>(component.get());
               graphic != nullptr && graphic->IsActiveAndEnabled()) {
      out.push_back({graphic, 0.0f});
    }
  }
  alpha = ignoreParents ? own : alpha * own;
  for (size_t i = first; i < out.size(); ++i) out[i].alpha = alpha;
  for (const Transform* child : node.Children()) Collect(*child, alpha, out);
}

}  // namespace

void BuildDrawList(const Canvas& canvas, CanvasDrawList& out) {
  out.Clear();
  if (!canvas.GetGameObject()->ActiveInHierarchy()) return;
  std::vector<Drawable> drawables;
  Collect(*canvas.GetTransform(), 1.0f, drawables);
  float scale = canvas.ScaleFactor();
  for (const Drawable& drawable : drawables) {
    Graphic* graphic = drawable.graphic;
    float alpha = drawable.alpha;
    if (alpha <= 0.0f) continue;
    const VertexHelper& geometry = graphic->Geometry(scale);
    if (geometry.IndexCount() == 0) continue;
    // A graphic whose every vertex is transparent (a clear hit target) blends to no change;
    // drawn, it would still cost its whole area on a software rasterizer.
    const auto& vertices = geometry.Vertices();
    if (std::all_of(vertices.begin(), vertices.end(),
                    [](const UiVertex& v) { return v.color.a == 0; })) {
      continue;
    }
    Texture* texture = graphic->MainTexture();
    if (out.batches.empty() || out.batches.back().texture != texture) {
      out.batches.push_back({texture, static_cast<uint32_t>(out.indices.size()), 0});
    }
    const Matrix4x4& toWorld = graphic->GetTransform()->LocalToWorldMatrix();
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (const UiVertex& v : geometry.Vertices()) {
      UiVertex world = v;
      world.position = Vector3(toWorld * Vector4(v.position, 1.0f));
      if (alpha < 1.0f) {
        world.color.a = static_cast<uint8_t>(static_cast<float>(v.color.a) * alpha + 0.5f);
      }
      out.vertices.push_back(world);
    }
    for (uint32_t index : geometry.Indices()) out.indices.push_back(base + index);
    out.batches.back().indexCount += static_cast<uint32_t>(geometry.IndexCount());
  }
}

}  // namespace platform
