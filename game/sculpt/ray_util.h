// Rays from a camera and ray casts through screen, viewport and world points.
//
// Screen positions are pixels with the origin at the bottom left, viewport positions 0..1 of the
// camera's view; their z is ignored by the rays (a ray has no depth). Rays through a screen or
// viewport point start on the camera's near plane; the world-point ray starts at the camera.
// A null camera is an error in the log: the GetRay forms then give a ray with a zero direction
// (which every ray cast refuses) and the cast forms find nothing. Maximum distances and layer masks
// are those of platform::Physics (bit n: layer n).
#pragma once

#include <cstdint>

#include "platform/math/ray.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"

namespace platform {
class Camera;
class Collider;
}  // namespace platform

namespace game {

class RayUtil {
 public:
  RayUtil() = delete;

  static platform::Ray GetRayByScreenPos(const platform::Camera* camera,
                                         platform::Vector3 screenPos);
  static platform::Ray GetRayByViewPort(const platform::Camera* camera, platform::Vector3 viewPort);
  // From the camera's world position toward `worldPos`.
  static platform::Ray GetRayByWorldPos(const platform::Camera* camera, platform::Vector3 worldPos);

  // True when a physics ray cast along the ray found a collider; `hit` is then filled, else it is
  // reset to an empty hit.
  static bool RaycastByScreenPos(const platform::Camera* camera, platform::Vector3 screenPos,
                                 platform::RaycastHit& hit,
                                 float maxDistance = platform::Physics::kInfinity,
                                 uint32_t layerMask = platform::Physics::kDefaultRaycastLayers);
  static bool RaycastByViewPort(const platform::Camera* camera, platform::Vector3 viewPort,
                                platform::RaycastHit& hit,
                                float maxDistance = platform::Physics::kInfinity,
                                uint32_t layerMask = platform::Physics::kDefaultRaycastLayers);
  static bool RaycastByWorldPos(const platform::Camera* camera, platform::Vector3 worldPos,
                                platform::RaycastHit& hit,
                                float maxDistance = platform::Physics::kInfinity,
                                uint32_t layerMask = platform::Physics::kDefaultRaycastLayers);

  // The collider hit, or null.
  static platform::Collider* RaycastByScreenPos(const platform::Camera* camera,
                                                platform::Vector3 screenPos, float maxDistance,
                                                uint32_t layerMask);
  static platform::Collider* RaycastByViewPort(const platform::Camera* camera,
                                               platform::Vector3 viewPort, float maxDistance,
                                               uint32_t layerMask);
  static platform::Collider* RaycastByWorldPos(const platform::Camera* camera,
                                               platform::Vector3 worldPos, float maxDistance,
                                               uint32_t layerMask);
  static platform::Collider* Raycast(const platform::Ray& ray, float maxDistance,
                                     uint32_t layerMask);

  // The point of the ray's line whose x (y, z) is the given value; it may lie behind the origin.
  // A ray parallel to that plane gives a non-finite point.
  static platform::Vector3 GetWorldPosByX(const platform::Ray& ray, float worldPosX);
  static platform::Vector3 GetWorldPosByY(const platform::Ray& ray, float worldPosY);
  static platform::Vector3 GetWorldPosByZ(const platform::Ray& ray, float worldPosZ);
  // The same on GetRayByScreenPos(camera, screenPos).
  static platform::Vector3 GetWorldPosByX(const platform::Camera* camera,
                                          platform::Vector3 screenPos, float worldPosX);
  static platform::Vector3 GetWorldPosByY(const platform::Camera* camera,
                                          platform::Vector3 screenPos, float worldPosY);
  static platform::Vector3 GetWorldPosByZ(const platform::Camera* camera,
                                          platform::Vector3 screenPos, float worldPosZ);
};

}  // namespace game
