#include "platform/ui/canvas_draw_list.h"

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {

void BuildDrawList(const Canvas& canvas, CanvasDrawList& out) {
  out.Clear();
  std::vector<Graphic*> graphics;
  canvas.CollectGraphics(graphics);
  for (Graphic* graphic : graphics) {
    float alpha = CanvasGroup::EffectiveAlpha(graphic->GetGameObject());
    if (alpha <= 0.0f) continue;
    const VertexHelper& geometry = graphic->Geometry();
    if (geometry.IndexCount() == 0) continue;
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
