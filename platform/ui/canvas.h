// Canvases: the roots of UI hierarchies. A canvas sizes its object's RectTransform to the
// screen, scaled from a reference resolution, and everything under it is laid out, drawn and
// hit in that space.
//
// Scaling (chosen like a mature engine's canvas scaler in "scale with screen size" mode): the
// scale factor is 2^lerp(log2(W / refW), log2(H / refH), match), so match 0 follows the width,
// 1 the height, and values between blend them logarithmically. Our default is the 1080 x 1920
// portrait reference with match 0: a layout made for a 1080-unit-wide phone keeps its width on
// every phone, and taller screens get more vertical room. "Constant pixel size" uses the factor
// as given. The canvas is (W, H) / scale units large.
//
// Render modes: an overlay canvas lies over the whole screen, one world unit per pixel, its
// origin at the bottom-left corner; drawn after everything else. A camera canvas stands
// `planeDistance` in front of its world camera, facing it, sized to fill the camera's view;
// drawn with that camera after its scene. A camera canvas without a camera behaves as an
// overlay. Canvases nested under another canvas belong to the root canvas (no own sorting).
//
// Order: overlay canvases above camera canvases; then higher `sortingOrder` on top; then the
// object created later on top. Within a canvas, later in the hierarchy (depth first) is on top.
//
// Drawing: a root canvas is a renderer. A camera canvas hands its batches to its world
// camera's pass, sorted there among the scene's renderers by the canvas's sorting layer and
// order like any other (the UI shader draws without depth test, so it lands on top of what was
// drawn before it). An overlay canvas draws in the pass of the last camera that draws to the
// screen, after everything else in it (it takes the topmost sorting layer and an order above
// any the game uses); without such a camera overlays do not show. Cameras that draw into
// render textures (captures) never include overlays.
#pragma once

#include <vector>

#include <memory>

#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas_draw_list.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Camera;
class Graphic;
class Material;
class Mesh;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Renderer {
 public:
  Canvas();
  // Copies the settings; the copy builds its own geometry.
  Canvas(const Canvas& other);
  ~Canvas() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  CanvasRenderMode RenderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
  const Handle<Camera>& WorldCamera() const { return worldCamera_; }
  void SetWorldCamera(Handle<Camera> camera) { worldCamera_ = camera; }
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }
  // The canvas's order among canvases (and, for camera canvases, among the scene's renderers
  // in its sorting layer).
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  int SortingLayerID() const { return sortingLayerId_; }
  void SetSortingLayerID(int id) { sortingLayerId_ = id; }

  CanvasScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  // The factor of "constant pixel size" mode.
  void SetConstantScaleFactor(float factor) { constantScale_ = factor; }

  // Canvas units to screen pixels for the current screen.
  float ScaleFactor() const;
  // Whether this canvas is a root (no canvas above it).
  bool IsRootCanvas() const;
  // The mode in effect: a camera canvas without a live camera is an overlay.
  bool IsOverlay() const;

  // Sizes and places the canvas root for the current screen, then lays out the hierarchy.
  void UpdateLayout();
  // The point of the canvas plane under a screen point (pixels, bottom-left origin), in world
  // space. For overlays that is (x, y, 0).
  Vector3 ScreenToWorld(Vector2 screenPoint) const;
  // The active and enabled graphics under this canvas in drawing order (hierarchy order, depth
  // first).
  void CollectGraphics(std::vector<Graphic*>& out) const;

  // Canvases that are active and enabled roots, bottom first (drawing order).
  static std::vector<Canvas*> RootCanvasesInOrder();

  // The renderer's part: the canvas's batches for `camera` (see Drawing above).
  Bounds WorldBounds() const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
  // The draw list of the last collect, for inspection.
  const CanvasDrawList& LastDrawList() const { return drawList_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaceAsOverlay(RectTransform& rect, Vector2 screenSize, float scale);
  void PlaceInFrontOfCamera(RectTransform& rect, Vector2 size);
  Vector3 ScreenToCameraPlane(Vector2 screenPoint) const;
  // Whether `camera` is the last one drawing to the screen this frame.
  static bool IsLastScreenCamera(const Camera& camera);
  void UploadDrawList();
  Material* BatchMaterial(size_t index, Texture* texture);

  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  int sortingLayerId_ = 0;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.0f;
  float constantScale_ = 1.0f;
  CanvasDrawList drawList_;
  std::unique_ptr<Mesh> mesh_;
  std::vector<std::unique_ptr<Material>> batchMaterials_;
};

}  // namespace platform
