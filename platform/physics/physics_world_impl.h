// Inside the physics world: Bullet's objects and one body per collider that takes part.
// Only physics_world.cpp and physics_queries.cpp include this.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_world.h"

namespace platform {

// A collider's collision object. The collision object's user pointer is the body.
struct PhysicsBody {
  Collider* collider = nullptr;  // the collider leaves (and the body dies) before it does
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape synced;  // the shape the Bullet object was last built from
  uint64_t transformChange = UINT64_MAX;
  uint64_t shapeVersion = 0;
  bool inBullet = false;  // false while the collider has no shape (an empty mesh)
  bool listens = false;   // its object has a trigger listener (set at each fixed step)
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // Brings every body up to date with its collider's object and settings.
  void SyncAll();
  void Sync(PhysicsBody& body);
  PhysicsBody* BodyOf(const Collider& collider) const;

  // Whether a query with this mask and trigger choice may see the body.
  static bool Accepts(const PhysicsBody& body, uint32_t layerMask, bool hitTriggers);
  // The union of every body's broad-phase box; false when there is none.
  bool SceneBox(btVector3& min, btVector3& max) const;

  // Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms (about
  // 4 MB, made up front); a scene here has a few dozen colliders and tests a handful of pairs at
  // a time, and past a pool's end Bullet allocates from the heap.
  static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
  }
  btDefaultCollisionConfiguration configuration{SmallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<std::unique_ptr<PhysicsBody>> bodies;

  // Trigger pairs that overlapped at the last fixed step, ordered by instance ids.
  struct TriggerPair {
    Handle<Collider> a, b;
    int idA = 0, idB = 0;
  };
  std::vector<TriggerPair> triggerPairs;
};

inline PhysicsBody* BodyFromObject(const btCollisionObject* object) {
  return static_cast<PhysicsBody*>(object->getUserPointer());
}

inline btVector3 ToBt(Vector3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quaternion q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}

}  // namespace platform
