// Scene objects: a name, a layer, an active flag, one transform and components.
//
// Objects live in an ObjectStore: the running scene's (owned by the World) or a template's.
// Hooks run only for objects of the scene store; template objects never wake.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace platform {

class Component;
class Transform;
class ObjectStore;
class World;

class GameObject : public Object {
 public:
  // A new object in the running scene (or, with a parent, in the parent's store), active,
  // on layer 0, at the parent's origin.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same for a UI element: its transform is a RectTransform (platform/ui/rect_transform.h).
  static GameObject* CreateUI(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform* GetTransform() const { return transform_; }
  ObjectStore* Store() const { return store_; }

  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Runs the hooks of the subtree whose active-in-hierarchy state changes (lifecycle.h).
  void SetActive(bool active);

  // Survives scene loads. Only root objects can; a child is moved to the root first, with a
  // warning (it leaves its canvas and its parent's layout).
  void DontDestroyOnLoad();
  bool SurvivesSceneLoad() const { return survivesSceneLoad_; }

  // Adds a component built from `args`. Awake runs at once if the object is active in the
  // hierarchy and no creation batch is open. Adding a second Transform is refused (null).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if (!Attach(std::move(component))) return nullptr;
    return raw;
  }
  // Takes ownership of an already built component; false (and the component destroyed) if
  // refused.
  bool Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) found.push_back(t);
    }
    return found;
  }
  // Searches this object, then its descendants depth first. Inactive objects are skipped
  // unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class ObjectStore;
  friend class World;
  friend class Transform;
  friend class Template;
  friend std::unique_ptr<GameObject> MakeGameObject(std::string name, ObjectStore* store);
  friend std::unique_ptr<GameObject> MakeGameObject(std::string name, ObjectStore* store,
                                                    std::unique_ptr<Transform> transform);

  GameObject(std::string name, ObjectStore* store, std::unique_ptr<Transform> transform);
  static GameObject* CreateWith(std::string name, Transform* parent,
                                std::unique_ptr<Transform> transform);
  void RecomputeActive();

  ObjectStore* store_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survivesSceneLoad_ = false;
  bool destroying_ = false;
  size_t storeIndex_ = 0;
};

}  // namespace platform

#include "platform/scene/transform.h"

namespace platform {

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_->Children()) {
    if (T* found = child->GetGameObject()->template GetComponentInChildren<T>(includeInactive))
      return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* own : GetComponents<T>()) found.push_back(own);
  for (Transform* child : transform_->Children()) {
    for (T* t : child->GetGameObject()->template GetComponentsInChildren<T>(includeInactive)) {
      found.push_back(t);
    }
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t != nullptr; t = t->Parent()) {
    GameObject* go = t->GetGameObject();
    if (!includeInactive && !go->activeInHierarchy_) continue;
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace platform
