/*
 * Holds the component's link to its object and passes changes of the enabled flag on to the world.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

Component::Component() : Object("") {}

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::GetTransform() const {
  return gameObject_ ? gameObject_->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // An unattached component just stores the flag; there is no world to tell yet.
  if (gameObject_ == nullptr) return;
  if (World* world = gameObject_->Store()->GetWorld()) world->OnEnabledChanged(*this);
}

}  // namespace platform
