// Deep copies of hierarchies.
//
// The copy gets every component that can be cloned (Component::Clone), the layers, active flags
// and local poses. Handles inside the copied hierarchy that pointed at objects or components of
// the original now point at their copies; handles to anything outside stay as they were.
// Event subscriptions and running routines are not copied. The copy's creation hooks run inside
// the call, after the whole copy exists.
#pragma once

#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

namespace platform {

class Transform;

// Copies `original` and its descendants under `parent` (null: scene root). With
// `keepWorldPose` the copy takes the original's world pose, else its local values. The copy's
// root is named after the original with "(Clone)" appended. Null if `original` is null or dead.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool keepWorldPose = false);
GameObject* Instantiate(const Template* original, Transform* parent = nullptr,
                        bool keepWorldPose = false);

namespace detail {
Component* InstantiateComponent(const Component* component, Transform* parent, bool keepWorldPose);
}

// Copies the component's object and returns the copy's corresponding component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* component,
                                                        Transform* parent = nullptr,
                                                        bool keepWorldPose = false) {
  return static_cast<T*>(detail::InstantiateComponent(component, parent, keepWorldPose));
}

}  // namespace platform
