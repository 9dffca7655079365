/*
 * Draws one quad over the element's rect, with the corners of the uv rectangle mapped to the
 * rect's corners; both setters mark the vertices dirty so that the next Geometry() call rebuilds
 * the quad.
 */
#include "platform/ui/raw_image.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void RawImage::SetTexture(Texture* texture) {
  texture_ = texture;
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uv) {
  uvRect_ = uv;
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  Rect r = GetRectTransform()->GetRect();
  Rect uv = uvRect_;
  Color32 c(GetColor());
  UiVertex q[4] = {MakeVertex(r.x, r.y, c, {uv.x, uv.y}),
                   MakeVertex(r.x, r.YMax(), c, {uv.x, uv.YMax()}),
                   MakeVertex(r.XMax(), r.YMax(), c, {uv.XMax(), uv.YMax()}),
                   MakeVertex(r.XMax(), r.y, c, {uv.XMax(), uv.y})};
  vh.AddQuad(q);
}

}  // namespace platform
