/*
 * Turns a UI hierarchy into draw items for a camera. While enabled, a canvas is registered with
 * UiSystem, from which RootCanvasesInOrder() picks and sorts the roots. For each camera,
 * CollectDraws() decides whether the canvas belongs to that pass, sets the renderer's sorting,
 * updates the layout, builds the draw list, uploads it to one mesh and emits one item per batch.
 * IsOverlay() chooses between screen and camera placement throughout, so sizing, sorting and point
 * conversion agree on the mode in effect.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <climits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sorting_layer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

ScreenInfo CurrentScreen() {
  Engine* engine = Engine::Current();
  return engine ? engine->Screen() : ScreenInfo{};
}

// Appends a parent's graphics before its children's, which gives the back-to-front order. An
// inactive object ends the walk for its whole subtree. The pointers stay owned by their objects.
void Collect(const Transform& node, std::vector<Graphic*>& out) {
  const GameObject* object = node.GetGameObject();
  if (!object->ActiveInHierarchy()) return;
  for (const auto& component : object->Components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(component.get());
        graphic != nullptr && graphic->IsActiveAndEnabled()) {
      out.push_back(graphic);
    }
  }
  for (const Transform* child : node.Children()) Collect(*child, out);
}

}  // namespace

Canvas::Canvas() {
  Renderer::SetShadowCasting(ShadowCastingMode::Off);
}

// The draw list, mesh and batch materials are left out on purpose and start empty; the copy fills
// them on its first collect. A new setting must be added to this list, or clones silently fall
// back to its default.
Canvas::Canvas(const Canvas& other)
    : Renderer(other),
      renderMode_(other.renderMode_),
      worldCamera_(other.worldCamera_),
      planeDistance_(other.planeDistance_),
      sortingOrder_(other.sortingOrder_),
      sortingLayerId_(other.sortingLayerId_),
      scaleMode_(other.scaleMode_),
      referenceResolution_(other.referenceResolution_),
      match_(other.match_),
      constantScale_(other.constantScale_) {}

// Defined here because the header only forward-declares Mesh and Material, and unique_ptr needs
// the complete types to delete them.
Canvas::~Canvas() = default;

// Only reports the problem. UpdateLayout(), WorldBounds() and CollectDraws() each test for the
// missing rect themselves.
void Canvas::Awake() {
  if (GetRectTransform(GetGameObject()) == nullptr) {
    Log::Error("Canvas: [" + GetGameObject()->Name() +
               "] has no RectTransform (make it with GameObject::CreateUI); nothing under it "
               "is laid out or drawn");
  }
}

void Canvas::OnEnable() {
  UiSystem::Add(this);
}
void Canvas::OnDisable() {
  UiSystem::Remove(this);
}

// Unusable sizes or factors give 1, because UpdateLayout() divides by the result. With a 1080 x
// 1920 reference and a 2160 x 1920 screen the logs are 1 and 0: match 0 gives 2, match 1 gives 1,
// and match 0.5 gives about 1.41.
float Canvas::ScaleFactor() const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) {
    return constantScale_ > 0.0f ? constantScale_ : 1.0f;
  }
  ScreenInfo screen = CurrentScreen();
  if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screen.width <= 0 ||
      screen.height <= 0) {
    return 1.0f;
  }
  float logWidth = std::log2(static_cast<float>(screen.width) / referenceResolution_.x);
  float logHeight = std::log2(static_cast<float>(screen.height) / referenceResolution_.y);
  float match = std::clamp(match_, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform()->Parent(); t != nullptr; t = t->Parent()) {
    if (t->GetGameObject()->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

bool Canvas::IsOverlay() const {
  return renderMode_ == CanvasRenderMode::ScreenSpaceOverlay || !worldCamera_;
}

void Canvas::UpdateLayout() {
  RectTransform* rect = GetRectTransform(GetGameObject());
  if (rect == nullptr) return;
  ScreenInfo screen = CurrentScreen();
  float scale = ScaleFactor();
  Vector2 screenSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // The size is in canvas units: a 2160 x 3840 screen at scale 2 gives 1080 x 1920.
  Vector2 size = screenSize / scale;
  // The root's rect is driven by the screen: its setters run only when a value changes, since
  // each one lays out the subtree again.
  if (rect->AnchorMin() != Vector2(0.0f)) rect->SetAnchorMin(Vector2(0.0f));
  if (rect->AnchorMax() != Vector2(0.0f)) rect->SetAnchorMax(Vector2(0.0f));
  if (rect->Pivot() != Vector2(0.5f)) rect->SetPivot(Vector2(0.5f));
  if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
  if (IsOverlay())
    PlaceAsOverlay(*rect, screenSize, scale);
  else
    PlaceInFrontOfCamera(*rect, size);
  rect->ApplyLayout();
}

void Canvas::PlaceAsOverlay(RectTransform& rect, Vector2 screenSize, float scale) {
  // The pivot is the center, so half the screen size puts the bottom-left corner at the world
  // origin: (540, 960, 0) for a 1080 x 1920 screen.
  Vector3 position(screenSize * 0.5f, 0.0f);
  Transform* parent = rect.Parent();
  if (parent == nullptr) {
    if (rect.LocalPosition() != position || rect.LocalRotation() != Quaternion(1, 0, 0, 0) ||
        rect.LocalScale() != Vector3(scale)) {
      rect.SetLocalPose(position, Quaternion(1, 0, 0, 0), Vector3(scale));
    }
    return;
  }
  // Under a plain object the canvas still covers the screen: its world pose is what counts.
  rect.SetPosition(position);
  rect.SetRotation(Quaternion(1, 0, 0, 0));
  // Dividing by the parent's scale cancels it: for a scale of 3 under a parent scaled by 2, the
  // local scale is 1.5 and the world scale stays 3.
  rect.SetLocalScale(Vector3(scale) / parent->LossyScale());
}

Vector3 Canvas::ScreenToWorld(Vector2 screenPoint) const {
  if (IsOverlay()) return Vector3(screenPoint, 0.0f);
  return ScreenToCameraPlane(screenPoint);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  if (!GetGameObject()->ActiveInHierarchy()) return;
  Collect(*GetTransform(), out);
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : UiSystem::Canvases()) {
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    // Camera canvases sort first, which puts overlays on top in this bottom-first list. The
    // instance id settles equal orders.
    if (a->IsOverlay() != b->IsOverlay()) return !a->IsOverlay();
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->GetGameObject()->InstanceId() < b->GetGameObject()->InstanceId();
  });
  return roots;
}

}  // namespace platform

namespace platform {
namespace {

// The sorting layer drawn last, so overlays come after every band the game uses.
int TopSortingLayer() {
  // Layers are compared by their value, not their id, since a higher id need not be drawn later.
  // Ids 0 to 63 are examined, and a tie keeps the lower id.
  int best = 0;
  for (int id = 1; id < 64; ++id) {
    if (SortingLayer::GetLayerValueFromID(id) > SortingLayer::GetLayerValueFromID(best)) best = id;
  }
  return best;
}

}  // namespace

// The last camera in AllCameras() without a target texture wins, so an overlay is emitted in a
// single pass. If every camera draws to a texture, `last` stays null and the answer is false.
bool Canvas::IsLastScreenCamera(const Camera& camera) {
  if (camera.TargetTexture() != nullptr) return false;
  const Camera* last = nullptr;
  for (const Camera* c : Camera::AllCameras()) {
    if (c->TargetTexture() == nullptr) last = c;
  }
  return last == &camera;
}

Bounds Canvas::WorldBounds() const {
  RectTransform* rect = GetRectTransform(GetGameObject());
  if (rect == nullptr) return Bounds();
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Starting from the first corner keeps points off the rect, such as the world origin, out of the
  // bounds.
  Bounds bounds(corners[0], Vector3(0.0f));
  for (const Vector3& c : corners) bounds.Encapsulate(c);
  return bounds;
}

// Each batch index has its own material, because the items are drawn after collection and a shared
// one would show the last texture set. The pool only grows, and growth moves the owning pointers,
// not the materials, so pointers already handed out stay valid.
Material* Canvas::BatchMaterial(size_t index, Texture* texture) {
  while (batchMaterials_.size() <= index) {
    batchMaterials_.push_back(std::make_unique<Material>(Shader::Find("BrowSalon/UI"), "UI"));
  }
  Material* material = batchMaterials_[index].get();
  if (material->MainTexture() != texture) material->SetMainTexture(texture);
  return material;
}

// Batch b becomes submesh b, the index CollectDraws() also uses for the material. All submeshes
// share one set of vertices.
void Canvas::UploadDrawList() {
  if (!mesh_) mesh_ = std::make_unique<Mesh>(GetGameObject()->Name() + " UI");
  std::vector<Vector3> positions;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  positions.reserve(drawList_.vertices.size());
  uv.reserve(drawList_.vertices.size());
  colors.reserve(drawList_.vertices.size());
  for (const UiVertex& v : drawList_.vertices) {
    positions.push_back(v.position);
    uv.push_back(v.uv);
    colors.push_back(v.color);
  }
  mesh_->SetVertices(std::move(positions));
  mesh_->SetUv(std::move(uv));
  mesh_->SetColors32(std::move(colors));
  mesh_->SetSubMeshCount(static_cast<int>(drawList_.batches.size()));
  for (size_t b = 0; b < drawList_.batches.size(); ++b) {
    const UiDrawBatch& batch = drawList_.batches[b];
    // Copies just this batch's range: firstIndex 6 with indexCount 12 takes indices 6 to 17.
    std::vector<int> triangles(drawList_.indices.begin() + batch.firstIndex,
                               drawList_.indices.begin() + batch.firstIndex + batch.indexCount);
    mesh_->SetTriangles(std::move(triangles), static_cast<int>(b));
  }
}

void Canvas::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
  if (!IsRootCanvas() || GetRectTransform(GetGameObject()) == nullptr) return;
  Matrix4x4 toWorld(1.0f);
  if (IsOverlay()) {
    if (!IsLastScreenCamera(camera)) return;
    // Screen pixels straight to clip space: undo the camera's view and projection.
    Rect px = camera.PixelRect();
    // Maps the camera's pixel rect to -1..1: for a rect of 1080 x 1920 at the origin, pixel (540,
    // 960) lands at (0, 0).
    Matrix4x4 screenToClip = glm::ortho(px.x, px.XMax(), px.y, px.YMax(), -1.0f, 1.0f);
    // The camera applies its view and projection when drawing; the inverse here cancels them and
    // leaves only screenToClip.
    toWorld = glm::inverse(camera.ProjectionMatrix() * camera.WorldToCameraMatrix()) * screenToClip;
    // The Renderer:: prefix matters: Canvas has setters with the same names, and calling those
    // would overwrite the user's own settings.
    Renderer::SetSortingLayerID(TopSortingLayer());
    // The clamp keeps the sum within int: the result runs from 536870912 to 1610612734, and
    // canvases within the clamped range keep their relative order.
    Renderer::SetSortingOrder(INT_MAX / 2 + std::clamp(sortingOrder_, -(INT_MAX / 4), INT_MAX / 4));
  } else {
    if (worldCamera_.Get() != &camera) return;
    Renderer::SetSortingLayerID(sortingLayerId_);
    Renderer::SetSortingOrder(sortingOrder_);
  }
  // Layout comes before the draw list so that the list reflects the current screen, and the upload
  // below reads that list.
  UpdateLayout();
  BuildDrawList(*this, drawList_);
  if (drawList_.batches.empty()) return;
  UploadDrawList();
  if (IsOverlay()) {
    // Overlays of one order keep their canvas order: the same distance for all.
    mesh_->SetBounds(Bounds());
  } else {
    mesh_->RecalculateBounds();
  }
  for (size_t b = 0; b < drawList_.batches.size(); ++b) {
    out.push_back({mesh_.get(), static_cast<int>(b), BatchMaterial(b, drawList_.batches[b].texture),
                   toWorld, this});
  }
}

}  // namespace platform
