// Components: the parts of a scene object. See lifecycle.h for when each hook runs.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component_allocator.h"

namespace platform {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  Component();
  // Copies are made only by instantiation; the copy belongs to no object until attached.
  Component(const Component& other);
  ~Component() override;

  GameObject* GetGameObject() const { return gameObject_; }
  Transform* GetTransform() const;

  // The enabled flag; setting it runs OnEnable/OnDisable when the effective state changes.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and its Awake done.
  bool IsActiveAndEnabled() const { return enabledState_; }

  // Deep copy used by instantiation. A component that can be instantiated overrides this,
  // usually as `return CloneAs(*this);`. The default refuses (returns null).
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  // Components come from size-class slabs (component_allocator.h). Deleting through the
  // virtual destructor passes the dynamic size back.
  static void* operator new(std::size_t size) { return ComponentAllocator::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    ComponentAllocator::Free(block, size);
  }

  // Lookup forwarded to the object (defined in game_object.h).
  template <class T>
  T* GetComponent() const;

 protected:
  template <class T>
  static std::unique_ptr<Component> CloneAs(const T& self) {
    return std::make_unique<T>(self);
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;
  bool destroying_ = false;
};

}  // namespace platform
