/*
 * Builds scene objects, attaches their components and keeps their active state. Creation picks a
 * store, adds the object to it, links the parent and only then works out the active state and
 * reports the transform to the world. Objects in a store without a world stay inactive and report
 * nothing.
 */
#include "platform/scene/game_object.h"

#include <cassert>

#include "platform/core/log.h"
#include "platform/scene/object_store.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Declared ahead because the shorter overload below calls it.
std::unique_ptr<GameObject> MakeGameObject(std::string name, ObjectStore* store,
                                           std::unique_ptr<Transform> transform);

std::unique_ptr<GameObject> MakeGameObject(std::string name, ObjectStore* store) {
  return MakeGameObject(std::move(name), store, std::make_unique<Transform>());
}

std::unique_ptr<GameObject> MakeGameObject(std::string name, ObjectStore* store,
                                           std::unique_ptr<Transform> transform) {
  // The constructor is private and only this friend function may call it, so std::make_unique
  // cannot be used here.
  return std::unique_ptr<GameObject>(new GameObject(std::move(name), store, std::move(transform)));
}

GameObject::GameObject(std::string name, ObjectStore* store, std::unique_ptr<Transform> transform)
    : Object(std::move(name)), store_(store) {
  // The raw pointer is taken before ownership moves into components_, where the transform is the
  // first element.
  transform_ = transform.get();
  transform->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Transforms unlink themselves; make sure no child keeps pointing here.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateWith(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  return CreateWith(std::move(name), parent, std::make_unique<RectTransform>());
}

GameObject* GameObject::CreateWith(std::string name, Transform* parent,
                                   std::unique_ptr<Transform> transform) {
  ObjectStore* store = nullptr;
  // A parent decides the store, so a child created under a template object joins that template;
  // the running scene is used only without a parent.
  if (parent != nullptr) {
    store = parent->GetGameObject()->Store();
  } else if (World* world = World::Current()) {
    store = &world->Scene();
  }
  assert(store != nullptr && "GameObject::Create needs a running world or a parent");
  World* world = store->GetWorld();
  if (world != nullptr && parent != nullptr) world->CheckParentUsable(parent->GetGameObject());
  GameObject* object = store->Add(MakeGameObject(std::move(name), store, std::move(transform)));
  if (parent != nullptr) object->transform_->SetParent(parent, false);
  if (world == nullptr) {
    object->activeInHierarchy_ = false;
  } else {
    // Needs the parent link set above, because the result depends on the parent's state.
    object->RecomputeActive();
    // The transform is the first component; it has no hooks but takes part in the lifecycle.
    world->OnAttached(*object->transform_);
  }
  return object;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("GameObject->SetLayer: layer [" + std::to_string(layer) + "] of [" + Name() +
               "] is outside 0..31");
    return;
  }
  layer_ = layer;
}

// Reads the parent's cached flag, so a parent must be recomputed before its children. An object
// with activeSelf_ true under an inactive parent comes out inactive.
void GameObject::RecomputeActive() {
  Transform* parent = transform_->Parent();
  bool parentActive = parent == nullptr || parent->GetGameObject()->activeInHierarchy_;
  activeInHierarchy_ = store_->GetWorld() != nullptr && parentActive && activeSelf_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The object's own flag is already changed here, so the world sees the new value. In a store
  // without a world only the flag changes.
  if (World* world = store_->GetWorld()) world->OnActiveChanged(*this);
}

void GameObject::DontDestroyOnLoad() {
  if (Transform* parent = transform_->Parent()) {
    // Moving the child out changes what holds it (a canvas no longer draws it, a parent's
    // layout no longer places it): say so, the caller most likely meant its root.
    Log::Warning("GameObject->DontDestroyOnLoad: [" + Name() + "] is a child of [" +
                 parent->GetGameObject()->Name() +
                 "]; only root objects survive scene loads, so it is moved to the root");
    transform_->SetParent(nullptr, true);
  }
  survivesSceneLoad_ = true;
}

bool GameObject::Attach(std::unique_ptr<Component> component) {
  if (!component) return false;
  // The cast also catches types derived from Transform, such as RectTransform. Each refusal
  // returns while the parameter still owns the component, which destroys it.
  if (dynamic_cast<Transform*>(component.get()) != nullptr) {
    Log::Error("GameObject->AddComponent: [" + Name() + "] already has a Transform");
    return false;
  }
  if (destroying_) {
    Log::Error("GameObject->AddComponent: [" + Name() + "] is being destroyed");
    return false;
  }
  component->gameObject_ = this;
  // An unnamed component takes the object's name as it is now; renaming the object through its own
  // name later does not pass through here.
  if (component->Name().empty()) component->SetName(Name());
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // Comes last because attaching can run Awake at once, and that hook may use the owning object
  // and look up components on it, including this one.
  if (World* world = store_->GetWorld()) world->OnAttached(*raw);
  return true;
}

}  // namespace platform
