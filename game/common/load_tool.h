// Making scene objects from templates and attaching them under a parent.
//
// A template is a scene object (in the scene or the root of a platform::Template); the path forms
// load a platform::Template by resource path. Instantiation copies the template at the scene root
// at its own world pose, then attaches the copy by the stay option (SetParent); with Local the
// template's local values become the copy's (also for a template that is a child, whose local
// values are not its world pose). A null parent is the scene root; the stay option defaults to
// Non.
//
// Reports: "VeltLoad->GetOrAddComponent: component [T] can NOT be added." when adding a component
// by type fails (also from the InChildren form); "path is error or can not find \"<full name of
// T>\" target" when InstantiateOrCreateAssets finds no asset. Null templates, empty paths and
// paths without an asset give null without a report of ours (the loader reports a missing file).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/component_type.h"
#include "core/transform_util.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"

namespace game {

class LoadTool {
 public:
  LoadTool() = default;

  // Placement after attaching to the parent. Any value other than Local and World is Non.
  enum class TransStayOption : int32_t {
    Non = 0,    // local values kept, then local position zero, rotation identity, scale one
    Local = 1,  // local position, rotation and scale stay as they were
    World = 2,  // the world pose stays
  };

  // --- Components --------------------------------------------------------------------------
  template <class T>
  static T* GetOrAddComponent(platform::GameObject* go) {
    if (go == nullptr) return nullptr;
    if (T* found = go->GetComponent<T>()) return found;
    return Add<T>(*go);
  }
  template <class T>
  static T* GetOrAddComponent(platform::Component* com) {
    return com != nullptr ? GetOrAddComponent<T>(com->GetGameObject()) : nullptr;
  }
  static platform::Component* GetOrAddComponent(const core::ComponentType& type,
                                                platform::GameObject* go);
  static platform::Component* GetOrAddComponent(const core::ComponentType& type,
                                                platform::Component* com);

  // The first T on the object or its descendants; if none, one added to the object itself.
  template <class T>
  static T* GetOrAddComponentInChildren(platform::GameObject* go, bool includeInactive = false) {
    if (go == nullptr) return nullptr;
    if (T* found = go->GetComponentInChildren<T>(includeInactive)) return found;
    return Add<T>(*go);
  }
  template <class T>
  static T* GetOrAddComponentInChildren(platform::Component* com, bool includeInactive = false) {
    return com != nullptr ? GetOrAddComponentInChildren<T>(com->GetGameObject(), includeInactive)
                          : nullptr;
  }
  static platform::Component* GetOrAddComponentInChildren(const core::ComponentType& type,
                                                          platform::GameObject* go,
                                                          bool includeInactive = false);
  static platform::Component* GetOrAddComponentInChildren(const core::ComponentType& type,
                                                          platform::Component* com,
                                                          bool includeInactive = false);

  template <class T>
  static void RemoveComponent(platform::GameObject* go) {
    if (go == nullptr) return;
    if (T* found = go->GetComponent<T>()) platform::Destroy(found);
  }
  template <class T>
  static void RemoveComponent(platform::Component* com) {
    if (com != nullptr) RemoveComponent<T>(com->GetGameObject());
  }

  // --- Parenting ---------------------------------------------------------------------------
  static void SetParent(platform::GameObject* go, platform::Transform* parent = nullptr,
                        TransStayOption stayOption = TransStayOption::Non);
  static void SetParent(platform::Component* com, platform::Transform* parent = nullptr,
                        TransStayOption stayOption = TransStayOption::Non);

  // --- Instantiation -----------------------------------------------------------------------
  static platform::GameObject* Instantiate(const platform::GameObject* tmpl,
                                           platform::Transform* parent = nullptr,
                                           TransStayOption stayOption = TransStayOption::Non);
  static platform::GameObject* Instantiate(const platform::Template* tmpl,
                                           platform::Transform* parent = nullptr,
                                           TransStayOption stayOption = TransStayOption::Non);
  // Null for an empty path, without loading.
  static platform::GameObject* Instantiate(std::string_view path,
                                           platform::Transform* parent = nullptr,
                                           TransStayOption stayOption = TransStayOption::Non);
  // The copy's own T; null if the template has none (the copy stays in the scene).
  template <class T, class Source>
  static T* Instantiate(const Source& source, platform::Transform* parent = nullptr,
                        TransStayOption stayOption = TransStayOption::Non) {
    platform::GameObject* copy = Instantiate(source, parent, stayOption);
    return copy != nullptr ? copy->GetComponent<T>() : nullptr;
  }

  // A copy of the template, or a new empty object with the default name, attached by the option.
  // The path form does not test the path: a path without an asset gives a new empty object.
  static platform::GameObject* InstantiateOrCreate(
      const platform::GameObject* tmpl, platform::Transform* parent = nullptr,
      TransStayOption stayOption = TransStayOption::Non);
  static platform::GameObject* InstantiateOrCreate(
      const platform::Template* tmpl, platform::Transform* parent = nullptr,
      TransStayOption stayOption = TransStayOption::Non);
  static platform::GameObject* InstantiateOrCreate(
      std::string_view path, platform::Transform* parent = nullptr,
      TransStayOption stayOption = TransStayOption::Non);
  template <class T, class Source>
  static T* InstantiateOrCreate(const Source& source, platform::Transform* parent = nullptr,
                                TransStayOption stayOption = TransStayOption::Non) {
    return GetOrAddComponent<T>(InstantiateOrCreate(source, parent, stayOption));
  }
  template <class Source>
  static platform::Component* InstantiateOrCreate(
      const core::ComponentType& type, const Source& source, platform::Transform* parent = nullptr,
      TransStayOption stayOption = TransStayOption::Non) {
    return GetOrAddComponent(type, InstantiateOrCreate(source, parent, stayOption));
  }
  template <class T, class Source>
  static T* InstantiateOrCreateInChildren(const Source& source,
                                          platform::Transform* parent = nullptr,
                                          TransStayOption stayOption = TransStayOption::Non,
                                          bool includeInactive = false) {
    return GetOrAddComponentInChildren<T>(InstantiateOrCreate(source, parent, stayOption),
                                          includeInactive);
  }
  template <class Source>
  static platform::Component* InstantiateOrCreateInChildren(
      const core::ComponentType& type, const Source& source, platform::Transform* parent = nullptr,
      TransStayOption stayOption = TransStayOption::Non, bool includeInactive = false) {
    return GetOrAddComponentInChildren(type, InstantiateOrCreate(source, parent, stayOption),
                                       includeInactive);
  }

  // A copy (owned by the caller) of the asset of type T at the path, or null after the error.
  template <class T>
  static std::unique_ptr<T> InstantiateOrCreateAssets(std::string_view path) {
    static_assert(std::is_copy_constructible_v<T>, "the asset is copied");
    if (const T* asset = platform::Resources::Load<T>(path).Get()) {
      return std::make_unique<T>(*asset);
    }
    platform::Log::Error("path is error or can not find \"" + platform::FullTypeName<T>() +
                         "\" target");
    return nullptr;
  }

 private:
  // The placement of TransformUtil that a stay option asks for (Non and unknown values: Reset).
  static core::TransformUtil::StayOption CoreStayOption(TransStayOption stayOption);
  // Instantiate and InstantiateOrCreate: the copy made at the scene root with its world pose (or,
  // with `orCreate`, a new empty object when the template is null or dead), then attached by
  // the stay option; null when there is nothing to attach.
  template <class Source>
  static platform::GameObject* Copy(const Source* tmpl, platform::Transform* parent,
                                    TransStayOption stayOption, bool orCreate);
  template <class T>
  static T* Add(platform::GameObject& go) {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      return go.AddComponent<T>();
    } else {
      return nullptr;
    }
  }
};

}  // namespace game
