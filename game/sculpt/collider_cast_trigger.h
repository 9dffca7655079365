// The probe a tool carries to find the spot of the face under it.
//
// A Point probe casts a ray from the object's world position along its forward, `dir` long. A
// Box probe sweeps the object's box collider, `size` (its full size times the object's local
// scale, taken when the component wakes) turned with the object, from the collider's centre in
// the world (the centre of its world box, also while the collider is off) along the forward,
// `dir` far; colliders the box overlaps where it starts
// are not reported, so the tool's own collider is never in the way. Capsule and Sphere probes,
// and a Box probe without a box collider, find nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/behaviour.h"

namespace platform {
class BoxCollider;
}  // namespace platform

namespace game {

enum class CastType : int32_t {
  Point = 0,
  Box = 1,
  Capsule = 2,
  Sphere = 3,
};

class ColliderCastTrigger : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // The collider on the same object, fetched when the component wakes.
  platform::Handle<platform::Collider> m_colliderInfo;
  // Layers the probe can hit (bit n: layer n).
  uint32_t m_layerMask = platform::Physics::kDefaultRaycastLayers;
  CastType m_castType = CastType::Point;
  // Full box size in world-scaled units; set when a Box probe wakes on a box collider.
  platform::Vector3 size{0.0f, 0.0f, 0.0f};
  // Probe length along the object's forward, in world units.
  float dir = 0.3f;

  // Probes once. True when something was hit, with `hit` filled; otherwise `hit` is reset to
  // the empty hit.
  bool CastCollider(platform::RaycastHit& hit) const;
  // Every hit of the probe, nearest first (empty when nothing is in reach); none for the kinds
  // of probe that find nothing.
  std::optional<std::vector<platform::RaycastHit>> CastColliderAll() const;

 protected:
  void Awake() override;

 private:
  // The box collider a Box probe sweeps, or null.
  const platform::BoxCollider* SweptBox() const;
};

}  // namespace game
