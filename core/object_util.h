// Component get-or-add and template instantiation for scene objects.
//
// A template is a scene object (in the scene or inside a platform::Template) copied by
// instantiation; the resource-path forms load a platform::Template by path. Every instantiating
// operation makes the copy directly under `parent` (null: scene root) in one engine operation,
// placed by the stay option: World keeps the template's world pose, Local takes its local values
// under the parent, anything else is Local followed by TransformUtil::Reset.
//
// GetOrAddComponent logs "GameObjectUtil->GetOrAddComponent: component [T] can NOT be added."
// (short type name) and gives null when the component is missing and adding it fails. Null
// templates give null; nothing else is reported here. The resource loader reports a missing
// template itself.
#pragma once

#include <string_view>
#include <type_traits>

#include "core/component_type.h"
#include "core/transform_util.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"

namespace core {

class ObjectUtil {
 public:
  ObjectUtil() = delete;
  using StayOption = TransformUtil::StayOption;

  // --- Components --------------------------------------------------------------------------
  template <class T>
  static T* GetOrAddComponent(platform::GameObject* go) {
    if (go == nullptr) return nullptr;
    if (T* found = go->GetComponent<T>()) return found;
    T* added = nullptr;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      added = go->AddComponent<T>();
    }
    if (added == nullptr) ReportAddFailed(platform::ShortTypeName<T>());
    return added;
  }
  template <class T>
  static T* GetOrAddComponent(platform::Component* com) {
    return com != nullptr ? GetOrAddComponent<T>(com->GetGameObject()) : nullptr;
  }
  template <class T>
  static T* _GetOrAddComponent(platform::Component* com) {
    return GetOrAddComponent<T>(com);
  }
  static platform::Component* GetOrAddComponent(platform::GameObject* go,
                                                const ComponentType& type);
  static platform::Component* GetOrAddComponent(platform::Component* com,
                                                const ComponentType& type);

  // Destroys the first such component on the object, if it has one.
  template <class T>
  static void RemoveComponent(platform::GameObject* go) {
    if (go == nullptr) return;
    if (T* found = go->GetComponent<T>()) platform::Destroy(found);
  }
  template <class T>
  static void RemoveComponent(platform::Component* com) {
    if (com != nullptr) RemoveComponent<T>(com->GetGameObject());
  }
  static void RemoveComponent(platform::GameObject* go, const ComponentType& type);
  static void RemoveComponent(platform::Component* com, const ComponentType& type);

  // --- Instantiation -----------------------------------------------------------------------
  static platform::GameObject* Instantiate(const platform::GameObject* tmpl,
                                           platform::Transform* parent = nullptr,
                                           StayOption stayOption = StayOption::Local);
  static platform::GameObject* Instantiate(const platform::Template* tmpl,
                                           platform::Transform* parent = nullptr,
                                           StayOption stayOption = StayOption::Local);
  // No test of the path: a missing template gives null (the loader reports it).
  static platform::GameObject* Instantiate(std::string_view path,
                                           platform::Transform* parent = nullptr,
                                           StayOption stayOption = StayOption::Local);

  // Copies the component's object and returns the copy's corresponding T.
  template <class T>
  requires std::is_base_of_v<platform::Component, T>
  static T* Instantiate(const T* tmpl, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local) {
    return Copy(tmpl, parent, stayOption);
  }
  // The template's T is copied with its object; a template without a T copies nothing.
  template <class T>
  static T* Instantiate(const platform::GameObject* tmpl, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local) {
    if (!platform::IsAlive(tmpl)) return nullptr;
    return Instantiate<T>(tmpl->GetComponent<T>(), parent, stayOption);
  }
  template <class T>
  static T* Instantiate(const platform::Template* tmpl, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local) {
    if (!platform::IsAlive(tmpl)) return nullptr;
    return Instantiate<T>(tmpl->Root(), parent, stayOption);
  }
  template <class T>
  static T* Instantiate(std::string_view path, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local) {
    return Instantiate<T>(platform::Resources::Load<platform::Template>(path).Get(), parent,
                          stayOption);
  }

  // A copy of the template, or a new empty object (default name) attached by the stay option.
  static platform::GameObject* InstantiateOrCreate(const platform::GameObject* tmpl,
                                                   platform::Transform* parent = nullptr,
                                                   StayOption stayOption = StayOption::Local);
  static platform::GameObject* InstantiateOrCreate(const platform::Template* tmpl,
                                                   platform::Transform* parent = nullptr,
                                                   StayOption stayOption = StayOption::Local);
  static platform::GameObject* InstantiateOrCreate(std::string_view path,
                                                   platform::Transform* parent = nullptr,
                                                   StayOption stayOption = StayOption::Local);
  // The above, then GetOrAddComponent<T> on the result.
  template <class T>
  static T* InstantiateOrCreate(const platform::GameObject* tmpl,
                                platform::Transform* parent = nullptr,
                                StayOption stayOption = StayOption::Local) {
    return GetOrAddComponent<T>(InstantiateOrCreate(tmpl, parent, stayOption));
  }
  template <class T>
  static T* InstantiateOrCreate(std::string_view path, platform::Transform* parent = nullptr,
                                StayOption stayOption = StayOption::Local) {
    return GetOrAddComponent<T>(InstantiateOrCreate(path, parent, stayOption));
  }
  // Instantiate<T> of the component if there is one, else a new empty object with a T added.
  template <class T>
  requires std::is_base_of_v<platform::Component, T>
  static T* InstantiateOrCreate(const T* tmpl, platform::Transform* parent = nullptr,
                                StayOption stayOption = StayOption::Local) {
    if (platform::IsAlive(tmpl)) return Instantiate<T>(tmpl, parent, stayOption);
    return InstantiateOrCreate<T>(static_cast<const platform::GameObject*>(nullptr), parent,
                                  stayOption);
  }

 private:
  static void ReportAddFailed(const std::string& typeName);
  // Every Instantiate: the copy made under `parent` in one engine operation, then placed.
  template <class Source>
  static auto Copy(const Source* tmpl, platform::Transform* parent, StayOption stayOption)
      -> decltype(platform::Instantiate(tmpl, parent, false)) {
    if (!platform::IsAlive(tmpl)) return nullptr;
    auto* copy = platform::Instantiate(tmpl, parent, stayOption == StayOption::World);
    if (copy != nullptr) TransformUtil::FinishPlacement(copy->GetTransform(), stayOption);
    return copy;
  }
};

// Forwarders taking the component first.
class ComponentExtensions {
 public:
  ComponentExtensions() = delete;
  template <class T>
  static T* GetOrAddComponent(platform::Component* com) {
    return ObjectUtil::GetOrAddComponent<T>(com);
  }
  static platform::Component* GetOrAddComponent(platform::Component* com,
                                                const ComponentType& type) {
    return ObjectUtil::GetOrAddComponent(com, type);
  }
  template <class T>
  static void RemoveComponent(platform::Component* com) {
    ObjectUtil::RemoveComponent<T>(com);
  }
  static void RemoveComponent(platform::Component* com, const ComponentType& type) {
    ObjectUtil::RemoveComponent(com, type);
  }
};

// Forwarders taking the scene object first.
class GameObjectExtensions {
 public:
  GameObjectExtensions() = delete;
  template <class T>
  static T* GetOrAddComponent(platform::GameObject* go) {
    return ObjectUtil::GetOrAddComponent<T>(go);
  }
  static platform::Component* GetOrAddComponent(platform::GameObject* go,
                                                const ComponentType& type) {
    return ObjectUtil::GetOrAddComponent(go, type);
  }
  template <class T>
  static void RemoveComponent(platform::GameObject* go) {
    ObjectUtil::RemoveComponent<T>(go);
  }
  static void RemoveComponent(platform::GameObject* go, const ComponentType& type) {
    ObjectUtil::RemoveComponent(go, type);
  }
};

}  // namespace core
