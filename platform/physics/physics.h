// Physics queries on the current engine's colliders (see collider.h for what takes part).
//
//   if (auto hit = Physics::Raycast(origin, forward, 0.3f, layerMask)) { ... hit->point ... }
//
// Every query brings the colliders up to date with their objects first, so a collider moved this
// frame is found where it is now. Directions need not be unit length; a zero or non-finite
// direction, origin or size is an error in the log and finds nothing. A maximum distance of zero
// or below finds nothing; the default reaches as far as any collider is. Layer masks have one
// bit per layer (bit n: layer n). Hits are reported once per collider.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/math/ray.h"
#include "platform/math/rotation.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

// Whether a query finds trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // as Physics::QueriesHitTriggers says (default true)
  Ignore,
  Collide,
};

// The ray through a screen point (pixels, bottom-left origin), or none when there is no camera.
using PointerRayProvider = std::function<std::optional<Ray>(Vector2 screenPoint)>;

namespace Physics {

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast" (2): the default mask of the queries.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest collider the ray enters within `maxDistance`. A ray starting inside a collider
// does not find that collider.
std::optional<RaycastHit> Raycast(
    Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
    uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::optional<RaycastHit> Raycast(
    const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider the ray enters within `maxDistance`, nearest first.
std::vector<RaycastHit> RaycastAll(
    Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
    uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(
    const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Sweeps a box (centre, half extents, orientation) along `direction` and returns the first
// collider it touches within `maxDistance`; `distance` is how far the centre travelled.
// Colliders the box overlaps where it starts are not reported.
std::optional<RaycastHit> BoxCast(
    Vector3 center, Vector3 halfExtents, Vector3 direction,
    Quaternion orientation = Quaternion(1, 0, 0, 0), float maxDistance = kInfinity,
    uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider the sweep touches, nearest first.
std::vector<RaycastHit> BoxCastAll(
    Vector3 center, Vector3 halfExtents, Vector3 direction,
    Quaternion orientation = Quaternion(1, 0, 0, 0), float maxDistance = kInfinity,
    uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Settings of the current engine's physics world.
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
// Whether rays hit the back faces of mesh triangles (default false).
bool QueriesHitBackfaces();
void SetQueriesHitBackfaces(bool hit);

// The function that turns the pointer into a ray for collider pointer events (see
// PhysicsWorld). The default is the main camera's ray through the screen point
// (MainCameraPointerRay); null turns collider pointer events off.
void SetPointerRayProvider(PointerRayProvider provider);

}  // namespace Physics
}  // namespace platform
