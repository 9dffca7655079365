// The Physics facade: checks the arguments and forwards to the current engine's physics world.
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace platform::Physics {
namespace {

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The unit direction, or none after an error naming the query.
std::optional<Vector3> UnitDirection(const char* query, Vector3 direction) {
  // The squares inside the length can overflow or underflow, so a finite direction around 1e30 or
  // 1e-30 is refused too. An ordinary one such as (0,0,5) becomes (0,0,1).
  float length = glm::length(direction);
  if (!Finite(direction) || !(length > 0.0f) || !std::isfinite(length)) {
    Log::Error(
        Format("Physics.{0}: direction {1} is zero or not finite; no hit", query, direction));
    return std::nullopt;
  }
  return direction / length;
}

// An explicit Ignore or Collide overrides the world's setting; UseGlobal leaves the switch and
// reads it.
bool HitTriggers(const PhysicsWorld& world, QueryTriggerInteraction triggers) {
  switch (triggers) {
    case QueryTriggerInteraction::Ignore:
      return false;
    case QueryTriggerInteraction::Collide:
      return true;
    case QueryTriggerInteraction::UseGlobal:
      break;
  }
  return world.QueriesHitTriggers();
}

// The ray query, or none (after an error for bad arguments) when nothing can be found.
std::optional<PhysicsWorld::RayQuery> MakeRay(const char* name, PhysicsWorld*& world,
                                              Vector3 origin, Vector3 direction, float maxDistance,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  // Arguments are checked before the world is looked up, so a bad direction is logged even when
  // there is no world to query.
  auto unit = UnitDirection(name, direction);
  if (!unit) return std::nullopt;
  // Only NaN is refused for the distance: an infinite one passes through to the query.
  if (!Finite(origin) || std::isnan(maxDistance)) {
    Log::Error(Format("Physics.{0}: origin {1} or distance {2} is not a number; no hit", name,
                      origin, maxDistance));
    return std::nullopt;
  }
  // The caller's pointer is set only here, after the checks. Whenever a query is returned it is
  // non-null, which lets callers use it without testing. A missing world or a distance of zero or
  // less yields no query and no error.
  world = PhysicsWorld::Find();
  if (world == nullptr || !(maxDistance > 0.0f)) return std::nullopt;
  PhysicsWorld::RayQuery query;
  query.origin = origin;
  query.direction = *unit;
  query.maxDistance = maxDistance;
  query.layerMask = layerMask;
  query.hitTriggers = HitTriggers(*world, triggers);
  return query;
}

// Follows the same contract as MakeRay: errors are logged for unusable arguments, silence means
// there is nothing to search, and a returned query implies a non-null world.
std::optional<PhysicsWorld::BoxQuery> MakeBox(const char* name, PhysicsWorld*& world,
                                              Vector3 center, Vector3 halfExtents,
                                              Vector3 direction, Quaternion orientation,
                                              float maxDistance, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  auto unit = UnitDirection(name, direction);
  if (!unit) return std::nullopt;
  // Measured as a plain four-component vector. A zero quaternion cannot be normalized into a
  // rotation, and a NaN component fails the comparison with zero below.
  float qlen = glm::length(glm::vec4(orientation.x, orientation.y, orientation.z, orientation.w));
  if (!Finite(center) || !Finite(halfExtents) || std::isnan(maxDistance) || !(qlen > 0.0f) ||
      !std::isfinite(qlen)) {
    Log::Error(
        Format("Physics.{0}: centre {1}, half extents {2}, orientation {3} or distance {4} "
               "is not usable; no hit",
               name, center, halfExtents, orientation, maxDistance));
    return std::nullopt;
  }
  world = PhysicsWorld::Find();
  if (world == nullptr || !(maxDistance > 0.0f)) return std::nullopt;
  PhysicsWorld::BoxQuery query;
  query.center = center;
  // Signs are dropped, so (-1,2,0.5) becomes (1,2,0.5). Zero extents are let through.
  query.halfExtents = glm::abs(halfExtents);
  // Any usable length is accepted and scaled to one, so an orientation with w = 2 and the rest
  // zero becomes the identity.
  query.orientation = glm::normalize(orientation);
  query.direction = *unit;
  query.maxDistance = maxDistance;
  query.layerMask = layerMask;
  query.hitTriggers = HitTriggers(*world, triggers);
  return query;
}

}  // namespace

// No hit and refused arguments look alike to the caller: both return an empty optional, and only
// the log tells them apart.
std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                  uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = nullptr;
  auto query = MakeRay("Raycast", world, origin, direction, maxDistance, layerMask, triggers);
  if (!query) return std::nullopt;
  return world->Raycast(*query);
}

// Forwards without checking, so validation and logging happen once, in the overload taking an
// origin and a direction.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

// Bad arguments, a missing world and a ray that meets nothing all give an empty vector.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = nullptr;
  auto query = MakeRay("RaycastAll", world, origin, direction, maxDistance, layerMask, triggers);
  if (!query) return {};
  return world->RaycastAll(*query);
}

// The name passed on is what the log prints, so it has to match the public function.
std::optional<RaycastHit> BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                  Quaternion orientation, float maxDistance, uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
  PhysicsWorld* world = nullptr;
  auto query = MakeBox("BoxCast", world, center, halfExtents, direction, orientation, maxDistance,
                       layerMask, triggers);
  if (!query) return std::nullopt;
  return world->BoxCast(*query);
}

// Shares MakeBox with BoxCast, so both accept and refuse the same arguments; only the world call
// and the result type differ.
std::vector<RaycastHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                   Quaternion orientation, float maxDistance, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
  PhysicsWorld* world = nullptr;
  auto query = MakeBox("BoxCastAll", world, center, halfExtents, direction, orientation,
                       maxDistance, layerMask, triggers);
  if (!query) return {};
  return world->BoxCastAll(*query);
}

// Without a world the answer is true, whereas QueriesHitBackfaces answers false.
bool QueriesHitTriggers() {
  PhysicsWorld* world = PhysicsWorld::Find();
  return world == nullptr || world->QueriesHitTriggers();
}

// The setting is stored in the world, not here, so it is dropped when Get returns null.
void SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->SetQueriesHitTriggers(hit);
}

bool QueriesHitBackfaces() {
  PhysicsWorld* world = PhysicsWorld::Find();
  return world != nullptr && world->QueriesHitBackfaces();
}

void SetQueriesHitBackfaces(bool hit) {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->SetQueriesHitBackfaces(hit);
}

// The provider arrives by value and is moved on to the world. If Get returns null, it is simply
// destroyed on return.
void SetPointerRayProvider(PointerRayProvider provider) {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->SetPointerRayProvider(std::move(provider));
}

}  // namespace platform::Physics
