// A component class as a value: its exact type, a lookup and a factory, for the helpers that take
// the component type as an argument ("get or add a component of this type").
//
// ComponentType::Of<T>() finds components that are a T (T or derived) and adds a new T made with
// its parameterless constructor. For a class that cannot be made that way (abstract, or without
// such a constructor) Add gives null, which the helpers report as a failed add.
#pragma once

#include <functional>
#include <type_traits>

#include "core/type.h"
#include "platform/scene/game_object.h"

namespace core {

class ComponentType {
 public:
  using Finder = std::function<platform::Component*(const platform::GameObject&, bool inChildren,
                                                    bool includeInactive)>;
  using Factory = std::function<platform::Component*(platform::GameObject&)>;

  ComponentType(Type type, Finder finder, Factory factory)
      : type_(type), finder_(std::move(finder)), factory_(std::move(factory)) {}

  template <class T>
  static ComponentType Of() {
    static_assert(std::is_base_of_v<platform::Component, T>, "component types derive Component");
    Finder finder = [](const platform::GameObject& go, bool inChildren,
                       bool includeInactive) -> platform::Component* {
      return inChildren ? go.GetComponentInChildren<T>(includeInactive) : go.GetComponent<T>();
    };
    Factory factory = [](platform::GameObject& go) -> platform::Component* {
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return go.AddComponent<T>();
      } else {
        (void)go;
        return nullptr;
      }
    };
    return ComponentType(Type::Of<T>(), std::move(finder), std::move(factory));
  }

  const Type& GetType() const { return type_; }
  const std::string& ShortName() const { return type_.ShortName(); }

  platform::Component* Find(const platform::GameObject& go) const {
    return finder_(go, false, false);
  }
  // This object first, then its descendants depth first; inactive ones only if asked.
  platform::Component* FindInChildren(const platform::GameObject& go, bool includeInactive) const {
    return finder_(go, true, includeInactive);
  }
  platform::Component* Add(platform::GameObject& go) const { return factory_(go); }

 private:
  Type type_;
  Finder finder_;
  Factory factory_;
};

}  // namespace core
