#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

ScreenInfo CurrentScreen() {
  Engine* engine = Engine::Current();
  return engine ? engine->Screen() : ScreenInfo{};
}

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

void Canvas::Awake() {
  if (GetRectTransform(GetGameObject()) == nullptr) {
    Log::Error("Canvas: [" + GetGameObject()->Name() +
               "] has no RectTransform (make it with GameObject::CreateUI); nothing under it "
               "is laid out or drawn");
  }
}

void Canvas::OnEnable() { UiSystem::Add(this); }
void Canvas::OnDisable() { UiSystem::Remove(this); }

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
  Vector2 size = screenSize / scale;
  // The root's rect is driven by the screen: its setters run only when a value changes, since
  // each one lays out the subtree again.
  if (rect->AnchorMin() != Vector2(0.0f)) rect->SetAnchorMin(Vector2(0.0f));
  if (rect->AnchorMax() != Vector2(0.0f)) rect->SetAnchorMax(Vector2(0.0f));
  if (rect->Pivot() != Vector2(0.5f)) rect->SetPivot(Vector2(0.5f));
  if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
  if (IsOverlay()) PlaceAsOverlay(*rect, screenSize, scale);
  else PlaceInFrontOfCamera(*rect, size);
  rect->ApplyLayout();
}

void Canvas::PlaceAsOverlay(RectTransform& rect, Vector2 screenSize, float scale) {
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
    if (a->IsOverlay() != b->IsOverlay()) return !a->IsOverlay();
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->GetGameObject()->InstanceId() < b->GetGameObject()->InstanceId();
  });
  return roots;
}

}  // namespace platform
