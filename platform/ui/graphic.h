// Graphics: UI elements that draw. A graphic has a colour, says whether it is a pointer target,
// and fills its geometry on demand through OnPopulateMesh (a subclass overrides it to make its
// own shapes; an override that adds nothing draws nothing yet can still be hit).
//
// A graphic lives on an object with a RectTransform under a Canvas. The canvas asks for the
// geometry again only after SetVerticesDirty() or a change of the rect; property setters of the
// built-in graphics call it.
#pragma once

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/vertex_helper.h"

namespace platform {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
 public:
  Graphic() = default;
  Graphic(const Graphic& other);

  Color GetColor() const { return color_; }
  void SetColor(const Color& color);
  // Whether pointer raycasts hit this graphic (over its rect).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform* GetRectTransform() const;
  // The root canvas this graphic draws in, or null.
  Canvas* GetCanvas() const;

  // The texture the geometry samples; null draws with plain white.
  virtual Texture* MainTexture() const { return nullptr; }

  // Whether the screen point hits this graphic: a raycast target on an active, enabled
  // graphic, inside its rect, with no canvas group up the chain that stops pointer hits.
  // `worldPoint` is the screen point brought onto the canvas (see Canvas::ScreenToWorld).
  bool IsHitBy(Vector3 worldPoint) const;

  void SetVerticesDirty() { ++geometryVersion_; }
  // Rebuilds the cached geometry if anything it depends on changed; returns it.
  const VertexHelper& Geometry();
  // The same, when the caller knows the canvas scale already.
  const VertexHelper& Geometry(float canvasScale);
  uint64_t GeometryVersion() const { return geometryVersion_; }

 protected:
  // Fills `vh` in local space. The default is one quad over the rect in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // Anything else the geometry depends on (a font atlas generation, say); a change rebuilds.
  virtual uint64_t GeometryKey() const { return 0; }
  // The pixel scale of the canvas (for graphics that rasterize, such as text); 1 without one.
  float CanvasScaleFactor() const;

  void OnEnable() override { SetVerticesDirty(); }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  uint64_t geometryVersion_ = 1;
  // What the cached geometry was built from.
  uint64_t builtVersion_ = 0;
  Rect builtRect_;
  float builtScale_ = 0.0f;
  uint64_t builtKey_ = 0;
  VertexHelper geometry_;
};

// A quad vertex for the rect corner (x, y) with uv and colour.
UiVertex MakeVertex(float x, float y, Color32 color, Vector2 uv);

}  // namespace platform
