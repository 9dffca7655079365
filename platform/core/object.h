// Engine objects, their identity and liveness.
//
// Every engine object (scene object, component, texture, mesh, material, data asset, ...) has a
// name and a process-unique instance id. Other code observes an object through a Handle<T>, which
// tests false from the moment the object is destroyed, even while its memory is still held by the
// engine until a safe point. A raw pointer taken from a handle is valid only until the next
// engine call that may destroy objects; keep the handle, not the pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace platform {

class Object;

// Shared between an object and the handles that observe it. `object` is cleared when the object
// is destroyed, so handles never see a dangling pointer. The name lives here too: it keeps the
// object itself small for the frame loop, and stays readable for messages after the object died.
struct LifeAnchor {
  Object* object = nullptr;
  std::string name;
};

class Object {
 public:
  explicit Object(std::string name = {});
  // A copy is a new object: it takes the name but gets a new id and a new liveness anchor.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return anchor_->name; }
  void SetName(std::string name) { anchor_->name = std::move(name); }
  int InstanceId() const { return id_; }

  // False once the object has been destroyed (its destruction hooks have run).
  bool IsAlive() const { return anchor_->object != nullptr; }

  const std::shared_ptr<LifeAnchor>& Anchor() const { return anchor_; }

 protected:
  // Ends the object's life for every handle. Called by the owner when it destroys the object;
  // the memory may be released later.
  void MarkDestroyed() { anchor_->object = nullptr; }

 private:
  std::shared_ptr<LifeAnchor> anchor_;
  int id_;
};

// True when `object` is not null and alive: the liveness test the game code uses everywhere.
inline bool IsAlive(const Object* object) {
  return object != nullptr && object->IsAlive();
}

class CloneSession;

// Type-erased part of a handle. A handle copied while a hierarchy is being instantiated registers
// itself with the running clone session, which later points it at the copy of its target when
// the target was copied too.
class HandleBase {
 public:
  HandleBase() = default;
  explicit HandleBase(const Object* object);
  HandleBase(const HandleBase& other);
  HandleBase(HandleBase&& other) noexcept;
  HandleBase& operator=(const HandleBase& other) = default;
  HandleBase& operator=(HandleBase&& other) noexcept = default;
  ~HandleBase();

  Object* GetObject() const { return anchor_ && anchor_->object ? anchor_->object : nullptr; }
  explicit operator bool() const { return GetObject() != nullptr; }
  void Reset() { anchor_.reset(); }

  // Identity of the observed object, valid even after it died (for lookups and comparisons).
  const LifeAnchor* Identity() const { return anchor_.get(); }

 protected:
  void Assign(const Object* object);

 private:
  friend class CloneSession;
  std::shared_ptr<LifeAnchor> anchor_;
};

// Non-owning, liveness-testing reference to an engine object of type T.
template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) : HandleBase(object) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : HandleBase(other) {}

  Handle& operator=(const T* object) {
    Assign(object);
    return *this;
  }

  // The object, or null once it is destroyed.
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Identity() == b.Identity(); }
  friend bool operator==(const Handle& a, const T* b) { return b ? a.Get() == b : !a; }
};

template <class T>
Handle<T> HandleTo(T* object) {
  return Handle<T>(object);
}

}  // namespace platform
