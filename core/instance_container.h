// A process-wide registry from exact types to instances.
//
// Each type is bound to at most one instance; one instance may be bound under several types.
// Types match exactly: an instance bound under its class is not found under a base class, and a
// lookup of a base class does not find instances bound under derived classes. Instances are
// keyed by identity (the address of the most derived object) and are not owned.
//
// Binding without force refuses a type that is bound to another instance, with the warning
// "InstanceContainer->Bind: can NOT bind type [T] to instance [A], because type ALREADY bind to
// other instance [B]" (short class names), keeps the first binding and goes on with the other
// types. Binding with force (Rebind) takes the type away from the other instance first.
// Binding a type twice to the same instance is silent. Unbinding only ever removes bindings of
// the instance given, so one instance cannot free another's type. Null instances are ignored.
//
// Engine objects (platform::Object) are observed through their liveness anchor: once one is
// destroyed, its bindings count as gone, so Get never hands out a destroyed object.
//
// The explicit-types forms take the types as a tag, Bind(a, Types<IFace, Impl>()); each must be
// a type the instance converts to, which the compiler checks. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/type.h"
#include "platform/core/object.h"

namespace core {

template <class... Ts>
struct Types {};

class InstanceContainer {
 public:
  InstanceContainer() = default;

  // Under the instance's own runtime class, without force.
  template <class T>
  static void Bind(T* instance) {
    if (instance != nullptr) BindTypes(Describe(instance), false, {RuntimeBinding(instance)});
  }
  // Under each given type, in order, without force.
  template <class T, class... Ts>
  static void Bind(T* instance, Types<Ts...> types) {
    if (instance != nullptr) BindTypes(Describe(instance), false, TypedBindings(instance, types));
  }
  template <class T>
  static void Rebind(T* instance) {
    if (instance != nullptr) BindTypes(Describe(instance), true, {RuntimeBinding(instance)});
  }
  template <class T, class... Ts>
  static void Rebind(T* instance, Types<Ts...> types) {
    if (instance != nullptr) BindTypes(Describe(instance), true, TypedBindings(instance, types));
  }

  // Removes the binding under the instance's runtime class.
  template <class T>
  static void Unbind(T* instance) {
    if (instance == nullptr) return;
    const Type runtime = Type::OfObject(*instance);
    UnbindTypes(ObjectIdentity(instance), std::span<const Type>(&runtime, 1));
  }
  template <class T, class... Ts>
  static void Unbind(T* instance, Types<Ts...>) {
    const Type types[] = {Type::Of<Ts>()...};
    UnbindTypes(ObjectIdentity(instance), types);
  }
  static void Unbind(const void* identity, std::span<const Type> types) {
    UnbindTypes(identity, types);
  }
  // Removes every binding of the instance.
  template <class T>
  static void UnbindAll(T* instance) {
    UnbindAllOf(ObjectIdentity(instance));
  }

  // Identity (most derived address) of the instance bound under exactly `type`, or null.
  static const void* Get(const Type& type);
  // The instance bound under exactly T, or null.
  template <class T>
  static T* Get() {
    return static_cast<T*>(Find(Type::Of<T>()));
  }

  // The types the instance is bound under (empty if none), for inspection.
  template <class T>
  static std::vector<Type> TypesOf(const T* instance) {
    return TypesOfIdentity(ObjectIdentity(instance));
  }
  // Whether the instance has an entry, even one whose requested bindings were all refused.
  template <class T>
  static bool HasEntry(const T* instance) {
    return HasEntryFor(ObjectIdentity(instance));
  }

 private:
  struct Instance {
    const void* identity = nullptr;
    Type runtimeType;
    std::shared_ptr<platform::LifeAnchor> anchor;  // set for engine objects
  };
  struct TypedPointer {
    Type type;
    void* pointer;  // the instance converted to `type`
  };

  template <class T>
  static Instance Describe(T* instance) {
    Instance described{ObjectIdentity(instance), Type::OfObject(*instance), nullptr};
    if constexpr (std::is_polymorphic_v<T>) {
      if (auto* object = dynamic_cast<const platform::Object*>(instance)) {
        described.anchor = object->Anchor();
      }
    }
    return described;
  }
  template <class T>
  static TypedPointer RuntimeBinding(T* instance) {
    // The most derived address is a valid pointer to the runtime class.
    return {Type::OfObject(*instance), const_cast<void*>(ObjectIdentity(instance))};
  }
  template <class T, class... Ts>
  static std::vector<TypedPointer> TypedBindings(T* instance, Types<Ts...>) {
    static_assert((std::is_convertible_v<T*, Ts*> && ...),
                  "an instance can only be bound under a type it converts to");
    return {TypedPointer{Type::Of<Ts>(), static_cast<void*>(static_cast<Ts*>(instance))}...};
  }

  static void BindTypes(const Instance& instance, bool force, std::vector<TypedPointer> types);
  static void UnbindTypes(const void* identity, std::span<const Type> types);
  static void UnbindAllOf(const void* identity);
  static void* Find(const Type& type);
  static std::vector<Type> TypesOfIdentity(const void* identity);
  static bool HasEntryFor(const void* identity);
};

}  // namespace core
