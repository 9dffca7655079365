#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace platform {

Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
  // OnDisable normally took it out already; the physics world outlives every collider.
  if (physics_ != nullptr) physics_->Remove(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  ShapeChanged();
}

std::string Collider::ObjectName() const {
  return GetGameObject() ? GetGameObject()->Name() : std::string("(no object)");
}

void Collider::OnEnable() {
  if (physics_ != nullptr) return;
  if (PhysicsWorld* world = PhysicsWorld::Get()) {
    world->Add(*this);
  } else {
    Log::Error(Format("Collider: no engine runs, so [{0}] takes no part in physics", ObjectName()));
  }
}

void Collider::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

std::optional<RaycastHit> Collider::Raycast(Vector3 origin, Vector3 direction,
                                            float maxDistance) const {
  float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length)) {
    Log::Error(Format("Collider.Raycast: direction {0} on [{1}] is not a usable direction; no hit",
                      direction, ObjectName()));
    return std::nullopt;
  }
  if (physics_ == nullptr || !(maxDistance > 0.0f)) return std::nullopt;
  PhysicsWorld::RayQuery query;
  query.origin = origin;
  query.direction = direction / length;
  query.maxDistance = maxDistance;
  return physics_->RaycastOne(*this, query);
}

}  // namespace platform
