// The physics world: bodies and their sync, trigger notifications, collider pointer events.
// The queries are in physics_queries.cpp.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/physics/main_camera_pointer_ray.h"
#include "platform/physics/mesh_shape.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/trigger_listener.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

bool SameGeometry(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.halfSegment == b.halfSegment && a.axis == b.axis && a.scale == b.scale &&
         a.mesh == b.mesh;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      // Bullet rounds a box's edges by its margin, which is large next to our small tools;
      // the exact box keeps sweeps and contacts true to the size.
      box->setMargin(0.0f);
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule:
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfSegment);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfSegment);
      return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfSegment);
    case ColliderShape::Kind::Mesh:
      return std::make_unique<btScaledBvhTriangleMeshShape>(s.mesh->Tree(), ToBt(s.scale));
    case ColliderShape::Kind::None:
      break;
  }
  return nullptr;
}

// Components of `object` that listen for triggers and may hear now.
std::vector<Handle<Component>> ListenersOf(GameObject* object) {
  std::vector<Handle<Component>> found;
  if (!IsAlive(object)) return found;
  for (const auto& c : object->Components()) {
    if (dynamic_cast<TriggerListener*>(c.get()) != nullptr) found.emplace_back(c.get());
  }
  return found;
}

enum class TriggerPhase { Enter, Stay, Exit };

void NotifyTrigger(GameObject* object, Collider& other, TriggerPhase phase) {
  for (Handle<Component>& handle : ListenersOf(object)) {
    Component* c = handle.Get();
    if (c == nullptr || !c->IsActiveAndEnabled() || !other.IsAlive()) continue;
    auto* listener = dynamic_cast<TriggerListener*>(c);
    switch (phase) {
      case TriggerPhase::Enter:
        listener->OnTriggerEnter(other);
        break;
      case TriggerPhase::Stay:
        listener->OnTriggerStay(other);
        break;
      case TriggerPhase::Exit:
        listener->OnTriggerExit(other);
        break;
    }
  }
}

enum class PointerPhase { Pressed, Dragged, Released };

void NotifyPointer(const Handle<GameObject>& object, PointerPhase phase) {
  GameObject* go = object.Get();
  if (go == nullptr) return;
  std::vector<Handle<Behaviour>> behaviours;
  for (Behaviour* b : go->GetComponents<Behaviour>()) behaviours.emplace_back(b);
  for (Handle<Behaviour>& handle : behaviours) {
    Behaviour* b = handle.Get();
    if (b == nullptr || !b->IsActiveAndEnabled()) continue;
    switch (phase) {
      case PointerPhase::Pressed:
        BehaviourHooks::Pressed(*b);
        break;
      case PointerPhase::Dragged:
        BehaviourHooks::Dragged(*b);
        break;
      case PointerPhase::Released:
        BehaviourHooks::Released(*b);
        break;
    }
  }
}

}  // namespace

// ---- Impl

PhysicsWorld::Impl::Impl() = default;

PhysicsWorld::Impl::~Impl() {
  for (auto& body : bodies) {
    if (body->inBullet) world.removeCollisionObject(&body->object);
  }
}

PhysicsBody* PhysicsWorld::Impl::BodyOf(const Collider& collider) const {
  for (const auto& body : bodies) {
    if (body->collider == &collider) return body.get();
  }
  return nullptr;
}

void PhysicsWorld::Impl::SyncAll() {
  for (auto& body : bodies) Sync(*body);
}

void PhysicsWorld::Impl::Sync(PhysicsBody& body) {
  const Collider& collider = *body.collider;
  uint64_t change = collider.GetTransform()->ChangeCount();
  if (change == body.transformChange && collider.shapeVersion_ == body.shapeVersion) return;
  body.transformChange = change;
  body.shapeVersion = collider.shapeVersion_;
  ColliderShape shape = collider.WorldShape();
  if (shape.kind == ColliderShape::Kind::None) {
    if (body.inBullet) world.removeCollisionObject(&body.object);
    body.inBullet = false;
    body.shape.reset();
    body.synced = shape;
    return;
  }
  bool rebuild = !body.shape || !SameGeometry(shape, body.synced);
  body.synced = shape;
  if (rebuild) {
    body.shape = MakeShape(shape);
    body.object.setCollisionShape(body.shape.get());
  }
  body.object.setWorldTransform(btTransform(ToBt(shape.rotation), ToBt(shape.center)));
  if (!body.inBullet) {
    world.addCollisionObject(&body.object, btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    body.inBullet = true;
  }
  // Also after a refit: the tree's bounds changed, and the broad phase must hear of it. This
  // pads the box by Bullet's contact threshold, which adding does not, so a flat mesh gets a box
  // with some depth.
  world.updateSingleAabb(&body.object);
}

bool PhysicsWorld::Impl::Accepts(const PhysicsBody& body, uint32_t layerMask, bool hitTriggers) {
  if (!body.inBullet) return false;
  const Collider& c = *body.collider;
  if (c.IsTrigger() && !hitTriggers) return false;
  int layer = c.GetGameObject()->Layer();
  return ((layerMask >> layer) & 1u) != 0;
}

bool PhysicsWorld::Impl::SceneBox(btVector3& min, btVector3& max) const {
  bool any = false;
  for (const auto& body : bodies) {
    if (!body->inBullet) continue;
    const btBroadphaseProxy* proxy = body->object.getBroadphaseHandle();
    if (!any) {
      min = proxy->m_aabbMin;
      max = proxy->m_aabbMax;
      any = true;
    } else {
      min.setMin(proxy->m_aabbMin);
      max.setMax(proxy->m_aabbMax);
    }
  }
  return any;
}

// ---- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>()), pointerRay_(MainCameraPointerRay) {
  fixedHook_ = engine_.AddPhaseHook(FramePhase::FixedStep, [this] { FixedStep(); });
  pointerHook_ = engine_.AddPhaseHook(FramePhase::ColliderPointer, [this] { PointerStep(); });
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemovePhaseHook(fixedHook_);
  engine_.RemovePhaseHook(pointerHook_);
  for (auto& body : impl_->bodies) body->collider->physics_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
  assert(collider.physics_ == nullptr && "PhysicsWorld::Add: the collider is in a world already");
  auto body = std::make_unique<PhysicsBody>();
  body->collider = &collider;
  body->object.setUserPointer(body.get());
  impl_->bodies.push_back(std::move(body));
  collider.physics_ = this;
  impl_->Sync(*impl_->bodies.back());
}

void PhysicsWorld::Remove(Collider& collider) {
  auto& bodies = impl_->bodies;
  auto it = std::find_if(bodies.begin(), bodies.end(),
                         [&](const auto& b) { return b->collider == &collider; });
  assert(it != bodies.end() && "PhysicsWorld::Remove: the collider is not in this world");
  if (it == bodies.end()) return;
  if ((*it)->inBullet) impl_->world.removeCollisionObject(&(*it)->object);
  bodies.erase(it);
  collider.physics_ = nullptr;
}

int PhysicsWorld::ColliderCount() const {
  return static_cast<int>(impl_->bodies.size());
}

// ---- Triggers

namespace {

// Collects the bodies that touch one trigger body.
struct TouchCollector : btCollisionWorld::ContactResultCallback {
  const PhysicsBody* self = nullptr;
  std::vector<const PhysicsBody*> touching;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = BodyFromObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    // Colliders of one object never meet; a pair that nobody on either side hears is not
    // tested.
    return other != self && other->collider->GetGameObject() != self->collider->GetGameObject() &&
           (self->listens || other->listens);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0.0f) return 0;
    const PhysicsBody* bodyA = BodyFromObject(a->getCollisionObject());
    const PhysicsBody* other = bodyA == self ? BodyFromObject(b->getCollisionObject()) : bodyA;
    if (std::find(touching.begin(), touching.end(), other) == touching.end()) {
      touching.push_back(other);
    }
    return 0;
  }
};

}  // namespace

void PhysicsWorld::FixedStep() {
  using Pair = Impl::TriggerPair;
  impl_->SyncAll();
  bool anyListener = false;
  for (const auto& body : impl_->bodies) {
    body->listens = false;
    if (GameObject* object = body->collider->GetGameObject(); IsAlive(object)) {
      for (const auto& c : object->Components()) {
        if (dynamic_cast<TriggerListener*>(c.get()) != nullptr) {
          body->listens = true;
          break;
        }
      }
    }
    anyListener = anyListener || body->listens;
  }
  std::vector<Pair> current;
  for (const auto& body : impl_->bodies) {
    if (!body->inBullet || !body->collider->IsTrigger()) continue;
    // No listener anywhere: no trigger pair could be heard, so none is looked for.
    if (!anyListener) break;
    TouchCollector collector;
    collector.self = body.get();
    impl_->world.contactTest(&body->object, collector);
    for (const PhysicsBody* other : collector.touching) {
      Collider* a = body->collider;
      Collider* b = other->collider;
      if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
      current.push_back(
          {Handle<Collider>(a), Handle<Collider>(b), a->InstanceId(), b->InstanceId()});
    }
  }
  auto order = [](const Pair& x, const Pair& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
  };
  auto same = [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; };
  std::sort(current.begin(), current.end(), order);
  current.erase(std::unique(current.begin(), current.end(), same), current.end());

  // Work out every notification before any runs: listeners may move, disable or destroy
  // colliders.
  struct Note {
    Pair pair;
    TriggerPhase phase;
  };
  std::vector<Note> notes;
  const std::vector<Pair>& previous = impl_->triggerPairs;
  size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && order(previous[i], current[j]))) {
      notes.push_back({previous[i++], TriggerPhase::Exit});
    } else if (i == previous.size() || order(current[j], previous[i])) {
      notes.push_back({current[j++], TriggerPhase::Enter});
    } else {
      notes.push_back({current[j++], TriggerPhase::Stay});
      ++i;
    }
  }
  impl_->triggerPairs = std::move(current);
  for (Note& note : notes) {
    // A listener of an earlier note may have destroyed either collider.
    if (!note.pair.a || !note.pair.b) continue;
    NotifyTrigger(note.pair.a->GetGameObject(), *note.pair.b, note.phase);
    if (!note.pair.a || !note.pair.b) continue;
    NotifyTrigger(note.pair.b->GetGameObject(), *note.pair.a, note.phase);
  }
}

// ---- Collider pointer events

void PhysicsWorld::PointerStep() {
  const InputState& input = engine_.Input();
  const bool down = input.GetMouseButtonDown(0);
  const bool up = input.GetMouseButtonUp(0);
  const bool held = input.GetMouseButton(0);
  // Both in one frame: held at the end means up came first (the old press ends, a new one
  // starts); otherwise the new press is released within the frame.
  const bool upEndsOldPress = up && (!down || held);
  if (pressed_ && (upEndsOldPress || down)) {
    Handle<GameObject> released = pressed_;
    pressed_.Reset();
    NotifyPointer(released, PointerPhase::Released);
  }
  if (down) {
    std::optional<Ray> ray;
    if (pointerRay_) ray = pointerRay_(input.MousePosition());
    if (ray && glm::length(ray->direction) > 0.0f) {
      RayQuery query;
      query.origin = ray->origin;
      query.direction = glm::normalize(ray->direction);
      query.layerMask = Physics::kDefaultRaycastLayers;
      query.hitTriggers = queriesHitTriggers_;
      if (auto hit = Raycast(query); hit && hit->collider) {
        pressed_ = hit->collider->GetGameObject();
        NotifyPointer(pressed_, PointerPhase::Pressed);
      }
    }
  } else if (pressed_ && held) {
    NotifyPointer(pressed_, PointerPhase::Dragged);
  }
  if (up && !upEndsOldPress && pressed_) {
    Handle<GameObject> released = pressed_;
    pressed_.Reset();
    NotifyPointer(released, PointerPhase::Released);
  }
}

}  // namespace platform
