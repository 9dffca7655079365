// The physics world of one engine: its colliders in a Bullet collision world, the queries over
// them, trigger notifications and collider pointer events.
//
// It is an engine system (host/engine.h): made when the first collider takes part (or a setting
// is changed), destroyed with the engine after every scene object, so colliders can always leave
// it in OnDisable. It survives scene loads.
//
// Each frame, in the collider pointer phase: when mouse button 0 goes down, the pointer ray
// provider's ray (by default the main camera's) through the pointer picks the nearest collider on
// any layer but "Ignore Raycast" (2), triggers included as QueriesHitTriggers says; the active and
// enabled behaviours of that collider's object get OnPointerPressed. In each later frame while the
// button stays down they get OnPointerDragged, and in the frame it goes up OnPointerReleased (also
// when the pointer has left the collider). A press that finds nothing, or no provider, starts
// nothing. Down then up within one frame: pressed, then released. Up then down: the old press is
// released and the new one pressed.
//
// At each fixed step: trigger notifications (trigger_listener.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/host/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

class Collider;

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's physics world: Find gives null when it has none yet, Get makes it.
  // Both give null when no engine runs.
  static PhysicsWorld* Find();
  static PhysicsWorld* Get();

  // ---- Queries (physics.h states the contracts). `direction` unit length, `maxDistance` > 0.
  struct RayQuery {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    float maxDistance = Physics::kInfinity;
    uint32_t layerMask = Physics::kDefaultRaycastLayers;
    bool hitTriggers = true;
  };
  struct BoxQuery {
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0, 0, 0};
    Quaternion orientation{1, 0, 0, 0};
    Vector3 direction{0, 0, 1};
    float maxDistance = Physics::kInfinity;
    uint32_t layerMask = Physics::kDefaultRaycastLayers;
    bool hitTriggers = true;
  };
  std::optional<RaycastHit> Raycast(const RayQuery& query);
  std::vector<RaycastHit> RaycastAll(const RayQuery& query);
  std::optional<RaycastHit> BoxCast(const BoxQuery& query);
  std::vector<RaycastHit> BoxCastAll(const BoxQuery& query);
  // A ray against one collider that takes part, ignoring layers and trigger flags.
  std::optional<RaycastHit> RaycastOne(const Collider& collider, const RayQuery& query);

  // ---- Settings
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  bool QueriesHitBackfaces() const { return queriesHitBackfaces_; }
  void SetQueriesHitBackfaces(bool hit) { queriesHitBackfaces_ = hit; }
  void SetPointerRayProvider(PointerRayProvider provider) { pointerRay_ = std::move(provider); }

  // ---- Colliders (called by Collider on enable and disable)
  void Add(Collider& collider);
  void Remove(Collider& collider);
  int ColliderCount() const;

  // ---- Frame steps, run from the engine's phase hooks.
  void FixedStep();
  void PointerStep();

  struct Impl;

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
  bool queriesHitBackfaces_ = false;
  PointerRayProvider pointerRay_;
  Handle<GameObject> pressed_;
  int fixedHook_ = 0;
  int pointerHook_ = 0;
};

}  // namespace platform
