// Ray casts and box sweeps over the physics world's bodies.
//
// Bullet's broad phase finds the candidates; rays are solved exactly against primitives
// (shape_queries.h) and by Bullet's triangle tree against meshes; box sweeps are solved exactly
// against boxes (separating axes) and by Bullet's convex casts against the other shapes. Bullet's
// convex casts stop on absolute tolerances that are centimetres large next to millimetre boxes,
// and so miss thin boxes the sweep plainly crosses.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/mesh_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_queries.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

using RayQuery = PhysicsWorld::RayQuery;
using BoxQuery = PhysicsWorld::BoxQuery;

// Every body whose broad-phase box the segment from..to crosses.
struct Candidates : btBroadphaseRayCallback {
  std::vector<PhysicsBody*> found;
  Candidates(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(BodyFromObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    return true;
  }
};

// How far a query from `origin` must reach to pass every body: at most `maxDistance`.
float Reach(const PhysicsWorld::Impl& impl, Vector3 origin, float maxDistance, float extra) {
  btVector3 min, max;
  if (!impl.SceneBox(min, max)) return 0.0f;
  Vector3 lo = FromBt(min), hi = FromBt(max);
  Vector3 far = glm::max(glm::abs(lo - origin), glm::abs(hi - origin));
  return std::min(maxDistance, glm::length(far) + extra + 1.0f);
}

// Where the ray is inside the box lo..hi, clipped to t0..t1; false when nowhere.
bool ClipToBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float& t0, float& t1) {
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

// A world vector at a mesh collider's scale turned into mesh space, and back for normals.
Vector3 ToMeshSpace(const ColliderShape& s, Vector3 worldPoint) {
  glm::dvec3 local =
      glm::conjugate(glm::dquat(s.rotation)) * (glm::dvec3(worldPoint) - glm::dvec3(s.center));
  return Vector3(local / glm::dvec3(s.scale));
}
Vector3 MeshNormalToWorld(const ColliderShape& s, Vector3 meshNormal) {
  Vector3 n = s.rotation * (meshNormal / s.scale);
  float len = glm::length(n);
  return len > 0.0f ? n / len : n;
}

struct MeshRayCallback : btTriangleRaycastCallback {
  MeshRayCallback(const btVector3& from, const btVector3& to, unsigned flags)
      : btTriangleRaycastCallback(from, to, flags) {}
  float best = 2.0f;
  int triangle = -1;
  btScalar reportHit(const btVector3&, btScalar fraction, int, int triangleIndex) override {
    if (fraction < best) {
      best = fraction;
      triangle = triangleIndex;
    }
    return fraction;
  }
};

std::optional<RaycastHit> RayMesh(PhysicsBody& body, const RayQuery& q, bool backfaces) {
  const ColliderShape& s = body.synced;
  if (std::abs(s.scale.x) < 1e-12f || std::abs(s.scale.y) < 1e-12f ||
      std::abs(s.scale.z) < 1e-12f) {
    return std::nullopt;  // flattened to nothing
  }
  // Only the part of the ray inside the body's box goes to the tree, which keeps the hit
  // fraction precise however long the ray is.
  const btBroadphaseProxy* proxy = body.object.getBroadphaseHandle();
  float t0 = 0.0f, t1 = q.maxDistance;
  const Vector3 pad(1e-3f);
  if (!ClipToBox(q.origin, q.direction, FromBt(proxy->m_aabbMin) - pad,
                 FromBt(proxy->m_aabbMax) + pad, t0, t1)) {
    return std::nullopt;
  }
  Vector3 from = ToMeshSpace(s, q.origin + q.direction * t0);
  Vector3 to = ToMeshSpace(s, q.origin + q.direction * t1);
  unsigned flags = backfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces);
  MeshRayCallback callback(ToBt(from), ToBt(to), flags);
  s.mesh->Tree()->performRaycast(&callback, ToBt(from), ToBt(to));
  if (callback.triangle < 0) return std::nullopt;
  RaycastHit hit;
  hit.distance = t0 + callback.best * (t1 - t0);
  hit.point = q.origin + q.direction * hit.distance;
  hit.normal = MeshNormalToWorld(s, s.mesh->FaceNormal(callback.triangle));
  if (glm::dot(hit.normal, q.direction) > 0.0f) hit.normal = -hit.normal;  // a back face
  hit.collider = body.collider;
  hit.triangleIndex = callback.triangle;
  Vector3 meshPoint = from + (to - from) * callback.best;
  hit.barycentricCoordinate = s.mesh->Barycentric(callback.triangle, meshPoint);
  hit.textureCoord = s.mesh->TextureCoord(callback.triangle, hit.barycentricCoordinate);
  return hit;
}

std::optional<RaycastHit> RayBody(PhysicsBody& body, const RayQuery& q, bool backfaces) {
  if (body.synced.kind == ColliderShape::Kind::Mesh) return RayMesh(body, q, backfaces);
  auto shapeHit = RayPrimitive(q.origin, q.direction, q.maxDistance, body.synced);
  if (!shapeHit) return std::nullopt;
  RaycastHit hit;
  hit.distance = shapeHit->distance;
  hit.point = q.origin + q.direction * shapeHit->distance;
  hit.normal = shapeHit->normal;
  hit.collider = body.collider;
  return hit;
}

bool Nearer(const RaycastHit& a, const RaycastHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->InstanceId() < b.collider->InstanceId();
}

std::vector<RaycastHit> RayHits(PhysicsWorld::Impl& impl, const RayQuery& q, bool backfaces) {
  std::vector<RaycastHit> hits;
  impl.SyncAll();
  RayQuery clipped = q;
  clipped.maxDistance = Reach(impl, q.origin, q.maxDistance, 0.0f);
  if (!(clipped.maxDistance > 0.0f)) return hits;
  btVector3 from = ToBt(q.origin), to = ToBt(q.origin + q.direction * clipped.maxDistance);
  Candidates candidates(from, to);
  impl.broadphase.rayTest(from, to, candidates);
  for (PhysicsBody* body : candidates.found) {
    if (!PhysicsWorld::Impl::Accepts(*body, q.layerMask, q.hitTriggers)) continue;
    if (auto hit = RayBody(*body, clipped, backfaces)) hits.push_back(*hit);
  }
  std::sort(hits.begin(), hits.end(), Nearer);
  return hits;
}

// Collects the sweep's first contact with each body.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  uint32_t layerMask = 0;
  bool hitTriggers = true;
  bool backfaces = false;
  bool nearestOnly = true;
  Vector3 direction{0, 0, 1};
  struct Found {
    PhysicsBody* body;
    float fraction;
    Vector3 point, normal;
    int triangle;
  };
  std::vector<Found> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* body = BodyFromObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    // Boxes are swept exactly after Bullet's pass, so Bullet need not test them.
    return body->synced.kind != ColliderShape::Kind::Box &&
           PhysicsWorld::Impl::Accepts(*body, layerMask, hitTriggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Bullet reports a shape the box overlaps at its start at fraction 0; such shapes are not
    // in the sweep's way.
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    PhysicsBody* body = BodyFromObject(r.m_hitCollisionObject);
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    int triangle = -1;
    if (body->synced.kind == ColliderShape::Kind::Mesh && r.m_localShapeInfo != nullptr) {
      triangle = r.m_localShapeInfo->m_triangleIndex;
      Vector3 front = MeshNormalToWorld(body->synced, body->synced.mesh->FaceNormal(triangle));
      if (!backfaces && glm::dot(front, direction) >= 0.0f) return m_closestHitFraction;
    }
    Vector3 normal = FromBt(n);
    float len = glm::length(normal);
    if (len > 0.0f) normal /= len;
    Found f{body, r.m_hitFraction, FromBt(r.m_hitPointLocal), normal, triangle};
    auto it =
        std::find_if(found.begin(), found.end(), [&](const Found& x) { return x.body == body; });
    if (it == found.end()) {
      found.push_back(f);
    } else if (f.fraction < it->fraction) {
      *it = f;
    }
    if (!nearestOnly) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Every body whose broad-phase box overlaps lo..hi.
struct BoxCandidates : btBroadphaseAabbCallback {
  std::vector<PhysicsBody*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(BodyFromObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    return true;
  }
};

struct OrientedBox {
  Vector3 center;
  Vector3 axes[3];
  Vector3 half;
};

OrientedBox MakeOrientedBox(Vector3 center, Quaternion rotation, Vector3 half) {
  OrientedBox box{
      center,
      {rotation * Vector3(1, 0, 0), rotation * Vector3(0, 1, 0), rotation * Vector3(0, 0, 1)},
      glm::abs(half)};
  return box;
}

float Radius(const OrientedBox& box, Vector3 axis) {
  return box.half.x * std::abs(glm::dot(box.axes[0], axis)) +
         box.half.y * std::abs(glm::dot(box.axes[1], axis)) +
         box.half.z * std::abs(glm::dot(box.axes[2], axis));
}

struct BoxSweepHit {
  float fraction;
  Vector3 point, normal;
};

// The first time in (0, 1] at which `moving`, travelling by `motion`, touches `still`: on every
// separating axis the two boxes' projections must overlap, so the contact begins at the latest
// axis entry and holds until the earliest exit. Boxes that already overlap at the start are not
// in the sweep's way.
std::optional<BoxSweepHit> SweepBoxAgainstBox(const OrientedBox& moving, Vector3 motion,
                                              const OrientedBox& still) {
  Vector3 axes[15];
  int count = 0;
  for (const Vector3& a : moving.axes) axes[count++] = a;
  for (const Vector3& b : still.axes) axes[count++] = b;
  for (const Vector3& a : moving.axes) {
    for (const Vector3& b : still.axes) {
      const Vector3 c = glm::cross(a, b);
      const float length = glm::length(c);
      if (length > 1e-6f) axes[count++] = c / length;
    }
  }
  const Vector3 offset = still.center - moving.center;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  Vector3 normal(0, 0, 0);
  for (int i = 0; i < count; ++i) {
    const Vector3& axis = axes[i];
    const float reach = Radius(moving, axis) + Radius(still, axis);
    const float gap = glm::dot(offset, axis);
    const float speed = glm::dot(motion, axis);
    if (std::abs(speed) < 1e-12f) {
      if (std::abs(gap) > reach) return std::nullopt;
      continue;
    }
    float t0 = (gap - reach) / speed, t1 = (gap + reach) / speed;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      // From the still box toward the moving one along this axis.
      normal = gap > 0.0f ? -axis : axis;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  if (!(enter > 0.0f) || enter > 1.0f || enter > exit) return std::nullopt;
  const Vector3 center = moving.center + motion * enter;
  return BoxSweepHit{enter, center - normal * Radius(moving, normal), normal};
}

std::vector<RaycastHit> SweepHits(PhysicsWorld::Impl& impl, const BoxQuery& q, bool nearestOnly,
                                  bool backfaces) {
  std::vector<RaycastHit> hits;
  impl.SyncAll();
  float length = Reach(impl, q.center, q.maxDistance, glm::length(q.halfExtents));
  if (!(length > 0.0f)) return hits;
  btBoxShape box(ToBt(glm::abs(q.halfExtents)));
  box.setMargin(0.0f);
  btQuaternion rotation = ToBt(q.orientation);
  btTransform from(rotation, ToBt(q.center));
  btTransform to(rotation, ToBt(q.center + q.direction * length));
  SweepCollector collector;
  collector.layerMask = q.layerMask;
  collector.hitTriggers = q.hitTriggers;
  collector.backfaces = backfaces;
  collector.nearestOnly = nearestOnly;
  collector.direction = q.direction;
  impl.world.convexSweepTest(&box, from, to, collector, 0.0f);
  // The exact pass over the boxes in the swept region.
  const OrientedBox moving = MakeOrientedBox(q.center, q.orientation, q.halfExtents);
  const Vector3 motion = q.direction * length;
  const Vector3 reach(Radius(moving, {1, 0, 0}), Radius(moving, {0, 1, 0}),
                      Radius(moving, {0, 0, 1}));
  BoxCandidates candidates;
  impl.world.getBroadphase()->aabbTest(ToBt(glm::min(q.center, q.center + motion) - reach),
                                       ToBt(glm::max(q.center, q.center + motion) + reach),
                                       candidates);
  for (PhysicsBody* body : candidates.found) {
    if (body->synced.kind != ColliderShape::Kind::Box || !body->inBullet) continue;
    if (!PhysicsWorld::Impl::Accepts(*body, q.layerMask, q.hitTriggers)) continue;
    const OrientedBox still =
        MakeOrientedBox(body->synced.center, body->synced.rotation, body->synced.halfExtents);
    if (auto hit = SweepBoxAgainstBox(moving, motion, still)) {
      collector.found.push_back({body, hit->fraction, hit->point, hit->normal, -1});
    }
  }
  for (const auto& f : collector.found) {
    RaycastHit hit;
    hit.distance = f.fraction * length;
    hit.point = f.point;
    hit.normal = f.normal;
    hit.collider = f.body->collider;
    hit.triangleIndex = f.triangle;
    hits.push_back(hit);
  }
  std::sort(hits.begin(), hits.end(), Nearer);
  if (nearestOnly && hits.size() > 1) hits.resize(1);
  return hits;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const RayQuery& query) {
  std::vector<RaycastHit> hits = RayHits(*impl_, query, queriesHitBackfaces_);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const RayQuery& query) {
  return RayHits(*impl_, query, queriesHitBackfaces_);
}

std::optional<RaycastHit> PhysicsWorld::BoxCast(const BoxQuery& query) {
  std::vector<RaycastHit> hits = SweepHits(*impl_, query, true, queriesHitBackfaces_);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(const BoxQuery& query) {
  return SweepHits(*impl_, query, false, queriesHitBackfaces_);
}

std::optional<RaycastHit> PhysicsWorld::RaycastOne(const Collider& collider,
                                                   const RayQuery& query) {
  PhysicsBody* body = impl_->BodyOf(collider);
  if (body == nullptr) return std::nullopt;
  impl_->Sync(*body);
  if (!body->inBullet) return std::nullopt;
  return RayBody(*body, query, queriesHitBackfaces_);
}

}  // namespace platform
