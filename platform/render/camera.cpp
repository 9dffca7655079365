/*
 * Keeps one shared list of enabled cameras and turns a camera's settings into matrices and point
 * conversions. Enabling a camera puts it in the list, and the lookups by tag and by depth both
 * filter that list by the current world. Conversions meet in viewport space: the pixel rectangle
 * links it to the screen, the view and projection matrices link it to the world. The way back to
 * the world is worked out by hand from the same settings, so a change to the projection has to be
 * made in both places.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// The cameras enabled in each world, in scene order (their objects' creation order).
struct EnabledCamera {
  Handle<Camera> camera;
  World* world;
  int order;
};

std::vector<EnabledCamera>& EnabledCameras() {
  static std::vector<EnabledCamera> list;
  return list;
}

std::vector<Camera*> SceneCameras() {
  std::vector<Camera*> cameras;
  World* world = World::Current();
  if (!world) return cameras;
  auto& list = EnabledCameras();
  // Entries whose handle no longer resolves go first, so the loop below can use each camera
  // without a null test.
  std::erase_if(list, [](const EnabledCamera& entry) { return !entry.camera; });
  for (const EnabledCamera& entry : list) {
    Camera* camera = entry.camera.Get();
    if (entry.world == world && camera->IsActiveAndEnabled()) cameras.push_back(camera);
  }
  return cameras;
}

}  // namespace

void Camera::OnEnable() {
  auto& list = EnabledCameras();
  // The list is ordered by the object's id, with the component's own id as fallback when it has no
  // object.
  const int order = GetGameObject() ? GetGameObject()->InstanceId() : InstanceId();
  // Stops at the first larger order, or at this camera among equal ones. With orders 3, 7, 9 in
  // the list, a new 7 goes in before the 9, which keeps the list ascending; finding this camera
  // itself means it is already listed.
  auto at = std::find_if(list.begin(), list.end(), [&](const EnabledCamera& entry) {
    return entry.order > order || (entry.order == order && entry.camera.Get() == this);
  });
  if (at != list.end() && at->camera.Get() == this) return;
  list.insert(at, {Handle<Camera>(this), World::Current(), order});
}

void Camera::OnDisable() {
  std::erase_if(EnabledCameras(),
                [this](const EnabledCamera& entry) { return entry.camera.Get() == this; });
}

namespace {}  // namespace

Camera* Camera::Main() {
  for (Camera* camera : SceneCameras()) {
    if (camera->IsMainTagged()) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> cameras = SceneCameras();
  // The sort has to be stable: cameras of equal depth keep the scene order they arrive in.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
  return cameras;
}

// The first source that exists wins: target window, render texture, the engine's screen, then the
// default screen size.
void Camera::TargetSize(int& width, int& height) const {
  if (window_) {
    width = window_->fullWidth;
    height = window_->fullHeight;
    return;
  }
  if (RenderTexture* target = target_.Get()) {
    width = target->Width();
    height = target->Height();
    return;
  }
  if (Engine* engine = Engine::Current()) {
    width = engine->Screen().width;
    height = engine->Screen().height;
  } else {
    ScreenInfo defaults;
    width = defaults.width;
    height = defaults.height;
  }
}

Rect Camera::PixelRect() const {
  int w = 0, h = 0;
  TargetSize(w, h);
  // The edges are clamped, not the width, so a part outside the target is cut off. Edges at -0.25
  // and 0.5 on an 800 pixel wide target give x 0 and width 400.
  const float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect_.XMax(), 0.0f, 1.0f), y1 = std::clamp(rect_.YMax(), 0.0f, 1.0f);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::PixelWidth() const {
  // Truncates, so 400.75 becomes 400; Aspect works from the unrounded rectangle.
  return static_cast<int>(PixelRect().width);
}
int Camera::PixelHeight() const {
  return static_cast<int>(PixelRect().height);
}

float Camera::Aspect() const {
  const Rect r = PixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetScreenFit(float zoom, Vector2 shift) {
  // Written as a negated comparison so that NaN is refused too. ViewportToWorldPoint divides by
  // the zoom, so it must stay above zero.
  if (!(zoom > 0.0f) || !std::isfinite(zoom) || !std::isfinite(shift.x) ||
      !std::isfinite(shift.y)) {
    Log::Error("Camera: screen fit zoom " + std::to_string(zoom) + " shift (" +
               std::to_string(shift.x) + ", " + std::to_string(shift.y) +
               ") refused; the fit stays as it was");
    return;
  }
  fitZoom_ = zoom;
  fitShift_ = shift;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  if (fitZoom_ == 1.0f && fitShift_ == Vector2(0.0f)) return BaseProjectionMatrix();
  // Column-major: x' = zoom * x + shift.x * w, the same for y, so after the divide by w the
  // normalized device point becomes zoom * ndc + shift.
  Matrix4x4 fit(1.0f);
  fit[0][0] = fitZoom_;
  fit[1][1] = fitZoom_;
  fit[3][0] = fitShift_.x;
  fit[3][1] = fitShift_.y;
  return fit * BaseProjectionMatrix();
}

Matrix4x4 Camera::BaseProjectionMatrix() const {
  if (orthographic_) {
    // With size 5 and aspect 2 the view spans -10..10 across and -5..5 up.
    const float h = orthographicSize_, w = h * Aspect();
    return glm::ortho(-w, w, -h, h, near_, far_);
  }
  return glm::perspective(fieldOfView_ * kDeg2Rad, Aspect(), near_, far_);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // The flip turns the transform's forward +z into GL's -z: a point 5 ahead of the camera has view
  // z -5.
  return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * GetTransform()->WorldToLocalMatrix();
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
  return glm::inverse(WorldToCameraMatrix());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = ProjectionMatrix() * view;
  // Orthographic clip w is 1; perspective w = -view.z, the depth.
  const float w = clip.w;
  // Maps device -1..1 to 0..1 and returns the depth along the camera's forward, which is negative
  // for points behind it.
  return Vector3((clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = PixelRect();
  return Vector3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = PixelRect();
  return Vector3(r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
                 r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // Undo the screen fit first: the rest works in the base projection's device coordinates.
  const float ndcX = (viewport.x * 2.0f - 1.0f - fitShift_.x) / fitZoom_;
  const float ndcY = (viewport.y * 2.0f - 1.0f - fitShift_.y) / fitZoom_;
  const float d = viewport.z;
  float halfHeight = orthographicSize_;
  float x = 0, y = 0;
  if (orthographic_) {
    x = ndcX * halfHeight * Aspect();
    y = ndcY * halfHeight;
  } else {
    // Half the view height at depth 1, hence the factor d below: at 90 degrees and depth 10 the
    // view reaches 10 up and down.
    halfHeight = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
    x = ndcX * halfHeight * Aspect() * d;
    y = ndcY * halfHeight * d;
  }
  // View space looks along -z, so depth d is view z = -d.
  return Vector3(CameraToWorldMatrix() * Vector4(x, y, -d, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  const Vector3 origin = ViewportToWorldPoint(Vector3(viewport, near_));
  // Taking two points at the same viewport position serves both projections: the rays spread out
  // in perspective and run parallel in orthographic.
  const Vector3 farPoint = ViewportToWorldPoint(Vector3(viewport, far_));
  return Ray(origin, farPoint - origin);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 v = ScreenToViewportPoint(Vector3(screen, 0.0f));
  return ViewportPointToRay(Vector2(v.x, v.y));
}

void Camera::Render() {
  RenderPipeline::Render(*this);
}

}  // namespace platform
