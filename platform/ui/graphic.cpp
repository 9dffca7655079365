/*
 * Builds and caches the vertices of a UI element and decides whether a pointer hits it. Geometry()
 * compares the version, rect, scale and key of the last build with the current ones and calls the
 * virtual OnPopulateMesh() again on a difference. A new colour raises the version through
 * SetVerticesDirty().
 */
#include "platform/ui/graphic.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// The cache is left out: the copy starts at version 1 against a built version of 0, so its first
// Geometry() call builds.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), color_(other.color_), raycastTarget_(other.raycastTarget_) {}

void Graphic::SetColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const {
  return platform::GetRectTransform(GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = GetTransform(); t != nullptr; t = t->Parent()) {
    // Overwritten on the way up, so the topmost canvas wins over nested ones.
    if (Canvas* canvas = t->GetGameObject()->GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

float Graphic::CanvasScaleFactor() const {
  Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

bool Graphic::IsHitBy(Vector3 worldPoint) const {
  if (!raycastTarget_ || !IsActiveAndEnabled()) return false;
  RectTransform* rect = GetRectTransform();
  if (rect == nullptr || !rect->ContainsWorldPoint(worldPoint)) return false;
  return CanvasGroup::EffectiveBlocksRaycasts(GetGameObject());
}

const VertexHelper& Graphic::Geometry() {
  return Geometry(CanvasScaleFactor());
}

const VertexHelper& Graphic::Geometry(float scale) {
  RectTransform* rect = GetRectTransform();
  Rect current = rect ? rect->GetRect() : Rect();
  // Read before the mesh is filled, so a key that changes during filling causes a rebuild on the
  // next call.
  uint64_t key = GeometryKey();
  if (builtVersion_ != geometryVersion_ || !(builtRect_ == current) || builtScale_ != scale ||
      builtKey_ != key) {
    geometry_.Clear();
    // Overrides can use GetRectTransform() unchecked because they are not run from here without
    // one.
    if (rect != nullptr) OnPopulateMesh(geometry_);
    builtVersion_ = geometryVersion_;
    builtRect_ = current;
    builtScale_ = scale;
    builtKey_ = key;
  }
  return geometry_;
}

UiVertex MakeVertex(float x, float y, Color32 color, Vector2 uv) {
  return UiVertex{Vector3(x, y, 0.0f), color, uv};
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  Rect r = GetRectTransform()->GetRect();
  Color32 c(color_);
  UiVertex quad[4] = {MakeVertex(r.x, r.y, c, {0, 0}), MakeVertex(r.x, r.YMax(), c, {0, 1}),
                      MakeVertex(r.XMax(), r.YMax(), c, {1, 1}),
                      MakeVertex(r.XMax(), r.y, c, {1, 0})};
  vh.AddQuad(quad);
}

}  // namespace platform
