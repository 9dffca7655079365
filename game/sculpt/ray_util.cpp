/*
 * Builds rays from a camera through a point and casts them into the physics scene. Three builders
 * turn a camera and a screen, viewport or world point into an optional ray, which is empty when
 * the camera is null. The GetRay forms swap an empty ray for the zero-direction one, while the
 * casting forms hand the optional on, so a null camera never leads to a physics query. The plane
 * functions work on the ray's line alone, without physics. No state is kept between calls.
 */
#include "game/sculpt/ray_util.h"

#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Camera;
using platform::Collider;
using platform::Ray;
using platform::RaycastHit;
using platform::Vector3;

namespace {

// The neutral ray: every cast refuses a zero direction, so nothing is found along it.
Ray NoRay() {
  Ray ray;
  ray.direction = Vector3(0.0f, 0.0f, 0.0f);
  return ray;
}

bool HasCamera(const Camera* camera, const char* operation) {
  if (camera != nullptr) return true;
  // `operation` is the name of the public method, so the log shows which entry point was called
  // without a camera.
  platform::Log::Error(std::string("RayUtil->") + operation + ": NO camera given");
  return false;
}

// A missing ray (no camera, already reported) finds nothing.
bool Cast(const std::optional<Ray>& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  if (!ray) {
    // Both failure paths clear the hit, so a caller that reuses one RaycastHit does not read the
    // collider of an earlier cast.
    hit = RaycastHit{};
    return false;
  }
  if (auto found = platform::Physics::Raycast(*ray, maxDistance, layerMask)) {
    hit = *found;
    return true;
  }
  hit = RaycastHit{};
  return false;
}

// Null covers both a cast that found nothing and a missing ray; HasCamera has logged the second
// case.
Collider* CastCollider(const std::optional<Ray>& ray, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  return Cast(ray, hit, maxDistance, layerMask) ? hit.collider.Get() : nullptr;
}

}  // namespace

namespace {

std::optional<Ray> ScreenRay(const Camera* camera, Vector3 screenPos, const char* operation) {
  if (!HasCamera(camera, operation)) return std::nullopt;
  return camera->ScreenPointToRay({screenPos.x, screenPos.y});
}

std::optional<Ray> ViewportRay(const Camera* camera, Vector3 viewPort, const char* operation) {
  if (!HasCamera(camera, operation)) return std::nullopt;
  return camera->ViewportPointToRay({viewPort.x, viewPort.y});
}

std::optional<Ray> WorldRay(const Camera* camera, Vector3 worldPos, const char* operation) {
  if (!HasCamera(camera, operation)) return std::nullopt;
  Vector3 origin = camera->GetTransform()->Position();
  // `worldPos` sets only the direction: a cast goes on past it, up to its maximum distance. A
  // point at the camera's own position gives a zero difference, hence no direction.
  return Ray(origin, worldPos - origin);
}

}  // namespace

Ray RayUtil::GetRayByScreenPos(const Camera* camera, Vector3 screenPos) {
  return ScreenRay(camera, screenPos, "GetRayByScreenPos").value_or(NoRay());
}

Ray RayUtil::GetRayByViewPort(const Camera* camera, Vector3 viewPort) {
  return ViewportRay(camera, viewPort, "GetRayByViewPort").value_or(NoRay());
}

Ray RayUtil::GetRayByWorldPos(const Camera* camera, Vector3 worldPos) {
  return WorldRay(camera, worldPos, "GetRayByWorldPos").value_or(NoRay());
}

bool RayUtil::RaycastByScreenPos(const Camera* camera, Vector3 screenPos, RaycastHit& hit,
                                 float maxDistance, uint32_t layerMask) {
  return Cast(ScreenRay(camera, screenPos, "RaycastByScreenPos"), hit, maxDistance, layerMask);
}

bool RayUtil::RaycastByViewPort(const Camera* camera, Vector3 viewPort, RaycastHit& hit,
                                float maxDistance, uint32_t layerMask) {
  return Cast(ViewportRay(camera, viewPort, "RaycastByViewPort"), hit, maxDistance, layerMask);
}

bool RayUtil::RaycastByWorldPos(const Camera* camera, Vector3 worldPos, RaycastHit& hit,
                                float maxDistance, uint32_t layerMask) {
  return Cast(WorldRay(camera, worldPos, "RaycastByWorldPos"), hit, maxDistance, layerMask);
}

Collider* RayUtil::RaycastByScreenPos(const Camera* camera, Vector3 screenPos, float maxDistance,
                                      uint32_t layerMask) {
  return CastCollider(ScreenRay(camera, screenPos, "RaycastByScreenPos"), maxDistance, layerMask);
}

Collider* RayUtil::RaycastByViewPort(const Camera* camera, Vector3 viewPort, float maxDistance,
                                     uint32_t layerMask) {
  return CastCollider(ViewportRay(camera, viewPort, "RaycastByViewPort"), maxDistance, layerMask);
}

Collider* RayUtil::RaycastByWorldPos(const Camera* camera, Vector3 worldPos, float maxDistance,
                                     uint32_t layerMask) {
  return CastCollider(WorldRay(camera, worldPos, "RaycastByWorldPos"), maxDistance, layerMask);
}

Collider* RayUtil::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  // The ray converts to a filled optional, so the missing-ray branch of Cast is not taken here.
  return CastCollider(ray, maxDistance, layerMask);
}

Vector3 RayUtil::GetWorldPosByX(const Ray& ray, float worldPosX) {
  // d counts direction vectors, not world units, so the direction need not have length 1. With
  // origin.x = 2, direction.x = 0.5 and worldPosX = 5, d is 6, and y and z advance by 6 times
  // their own direction too.
  float d = (worldPosX - ray.origin.x) / ray.direction.x;
  return ray.origin + ray.direction * d;
}

Vector3 RayUtil::GetWorldPosByY(const Ray& ray, float worldPosY) {
  float d = (worldPosY - ray.origin.y) / ray.direction.y;
  return ray.origin + ray.direction * d;
}

Vector3 RayUtil::GetWorldPosByZ(const Ray& ray, float worldPosZ) {
  float d = (worldPosZ - ray.origin.z) / ray.direction.z;
  return ray.origin + ray.direction * d;
}

Vector3 RayUtil::GetWorldPosByX(const Camera* camera, Vector3 screenPos, float worldPosX) {
  // With a null camera the direction is zero: the division makes d infinite or NaN, and
  // multiplying it by zero gives NaN in all three coordinates. The y and z forms behave alike.
  return GetWorldPosByX(GetRayByScreenPos(camera, screenPos), worldPosX);
}

Vector3 RayUtil::GetWorldPosByY(const Camera* camera, Vector3 screenPos, float worldPosY) {
  return GetWorldPosByY(GetRayByScreenPos(camera, screenPos), worldPosY);
}

Vector3 RayUtil::GetWorldPosByZ(const Camera* camera, Vector3 screenPos, float worldPosZ) {
  return GetWorldPosByZ(GetRayByScreenPos(camera, screenPos), worldPosZ);
}

}  // namespace game
