// The camera part of canvases: placing a camera canvas in front of its world camera and
// bringing screen points onto its plane.
#include <cmath>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace platform {

// Both placement and ScreenToCameraPlane() use the camera without a null check; their callers come
// here only when IsOverlay() is false, which means the handle is live.
void Canvas::PlaceInFrontOfCamera(RectTransform& rect, Vector2 size) {
  Camera* camera = worldCamera_.Get();
  Transform* eye = camera->GetTransform();
  float distance = planeDistance_ > 0.0f ? planeDistance_ : 100.0f;
  float viewHeight = camera->Orthographic()
                         ? 2.0f * camera->OrthographicSize()
                         : 2.0f * distance * std::tan(camera->FieldOfView() * 0.5f * kDeg2Rad);
  // Scales the canvas height to the view height at that distance. An orthographic size of 5 shows
  // 10 world units, so 1920 canvas units get a scale of about 0.0052.
  float unitScale = size.y > 0.0f ? viewHeight / size.y : 1.0f;
  Vector3 position = eye->Position() + eye->Forward() * distance;
  Quaternion rotation = eye->Rotation();
  if (rect.Position() != position) rect.SetPosition(position);
  if (rect.Rotation() != rotation) rect.SetRotation(rotation);
  Vector3 parentScale = rect.Parent() ? rect.Parent()->LossyScale() : Vector3(1.0f);
  Vector3 scale = Vector3(unitScale) / parentScale;
  if (rect.LocalScale() != scale) rect.SetLocalScale(scale);
}

Vector3 Canvas::ScreenToCameraPlane(Vector2 screenPoint) const {
  Camera* camera = worldCamera_.Get();
  const Transform* plane = GetTransform();
  Ray ray = camera->ScreenPointToRay(screenPoint);
  Vector3 normal = plane->Forward();
  float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the plane has no usable hit, so its origin is returned instead of
  // dividing by nearly zero.
  if (std::abs(facing) < 1e-8f) return ray.origin;
  float t = glm::dot(plane->Position() - ray.origin, normal) / facing;
  return ray.origin + ray.direction * t;
}

}  // namespace platform
