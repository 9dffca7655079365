/*
 * Copies a hierarchy of scene objects into the store of the chosen parent, or into the current
 * world's scene when there is no parent. The public calls turn away null or dead originals and
 * hand live ones to Copy. Copy opens a batch, has CopyTree build the objects top-down, remaps
 * references through the clone session, carries over inactive flags, then places and names the
 * root. The batch stays open through these steps, so the copy's hooks don't meet a half-built
 * hierarchy.
 */
#include "platform/scene/instantiate.h"

#include <cassert>

#include "platform/core/log.h"
#include "platform/scene/clone_session.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

std::unique_ptr<GameObject> MakeGameObject(std::string name, ObjectStore* store,
                                           std::unique_ptr<Transform> transform);

namespace {

// Copies `source` and its subtree into `store`, linked under `parent` (already in the store).
GameObject* CopyTree(const GameObject& source, ObjectStore& store, Transform* parent,
                     CloneSession& session) {
  // The copy's transform is of the source's kind (a RectTransform stays one, with its rect).
  std::unique_ptr<Component> transformCopy = source.GetTransform()->Clone();
  GameObject* copy = store.Add(
      MakeGameObject(source.Name(), &store,
                     std::unique_ptr<Transform>(static_cast<Transform*>(transformCopy.release()))));
  copy->SetLayer(source.Layer());
  // The session must know each pair of original and copy before Copy calls Finish, or handles to
  // this object would go on pointing at the original.
  session.MapObject(source, *copy);
  Transform* transform = copy->GetTransform();
  const Transform* sourceTransform = source.GetTransform();
  transform->SetLocalPose(sourceTransform->LocalPosition(), sourceTransform->LocalRotation(),
                          sourceTransform->LocalScale());
  session.MapObject(*sourceTransform, *transform);
  // Linking comes before the recursion and keeps the local values just set, which now count
  // relative to the copied parent.
  if (parent != nullptr) transform->SetParent(parent, false);
  for (const auto& component : source.Components()) {
    if (component.get() == sourceTransform || !component->IsAlive()) continue;
    std::unique_ptr<Component> clone = component->Clone();
    if (!clone) {
      Log::Error("Instantiate: component [" + component->Name() + "] of [" + source.Name() +
                 "] can NOT be copied; the copy goes without it");
      continue;
    }
    session.MapObject(*component, *clone);
    clone->SetName(component->Name());
    copy->Attach(std::move(clone));
  }
  // SetParent appends, so child i of the copy answers to child i of the source. Copy relies on
  // this when it carries over the active flags.
  for (Transform* child : sourceTransform->Children()) {
    CopyTree(*child->GetGameObject(), store, transform, session);
  }
  return copy;
}

struct CopyResult {
  GameObject* root = nullptr;
  Component* component = nullptr;
};

CopyResult Copy(const GameObject& original, const Component* wanted, Transform* parent,
                bool keepWorldPose) {
  ObjectStore* store = nullptr;
  // The parent decides the store: a copy made under a template's object joins that template, which
  // has no world, so no batch is opened and nothing wakes.
  if (parent != nullptr) {
    store = parent->GetGameObject()->Store();
  } else if (World* world = World::Current()) {
    store = &world->Scene();
  }
  if (store == nullptr) {
    Log::Error("Instantiate: no running world to copy [" + original.Name() + "] into");
    return {};
  }
  World* world = store->GetWorld();
  if (world != nullptr) world->BeginBatch();
  CopyResult result;
  {
    CloneSession session;
    // Built unparented and inactive-free of hooks: the batch holds every Awake until the
    // whole copy exists and its references are remapped.
    result.root = CopyTree(original, *store, nullptr, session);
    if (wanted != nullptr) result.component = static_cast<Component*>(session.CopyOf(*wanted));
    session.Finish();
  }
  // The source's inactive flags come over while the copy is still unlinked and asleep.
  std::vector<std::pair<const GameObject*, GameObject*>> stack{{&original, result.root}};
  while (!stack.empty()) {
    auto [src, dst] = stack.back();
    stack.pop_back();
    if (!src->ActiveSelf()) dst->SetActive(false);
    const auto& sc = src->GetTransform()->Children();
    const auto& dc = dst->GetTransform()->Children();
    for (size_t i = 0; i < sc.size() && i < dc.size(); ++i) {
      stack.emplace_back(sc[i]->GetGameObject(), dc[i]->GetGameObject());
    }
  }
  Transform* transform = result.root->GetTransform();
  if (keepWorldPose) {
    const Transform* source = original.GetTransform();
    Vector3 position = source->Position();
    Quaternion rotation = source->Rotation();
    Vector3 scale = source->LossyScale();
    // The parent must be set first, since SetPosition and SetRotation convert world values through
    // it. Scale is divided by hand: a world scale of 2 under a parent scaled by 4 gives a local
    // scale of 0.5.
    transform->SetParent(parent, false);
    transform->SetPosition(position);
    transform->SetRotation(rotation);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
    transform->SetLocalScale(scale / parentScale);
  } else {
    transform->SetParent(parent, false);
  }
  result.root->SetName(original.Name() + "(Clone)");
  // Links the copy into the active hierarchy; its Awake calls wait for the batch to close.
  if (world != nullptr) world->OnActiveChanged(*result.root);
  // Inside an outer batch, such as a scene build, this only lowers the depth, and the copy's hooks
  // wait for the outer one to close.
  if (world != nullptr) world->EndBatch();
  return result;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool keepWorldPose) {
  if (original == nullptr || !original->IsAlive()) return nullptr;
  return Copy(*original, nullptr, parent, keepWorldPose).root;
}

GameObject* Instantiate(const Template* original, Transform* parent, bool keepWorldPose) {
  if (original == nullptr || !original->IsAlive()) return nullptr;
  return Instantiate(original->Root(), parent, keepWorldPose);
}

namespace detail {
// The whole object is copied, not just the component; the session then tells which new component
// stands for the one passed in.
Component* InstantiateComponent(const Component* component, Transform* parent, bool keepWorldPose) {
  if (component == nullptr || !component->IsAlive() || component->GetGameObject() == nullptr) {
    return nullptr;
  }
  return Copy(*component->GetGameObject(), component, parent, keepWorldPose).component;
}
}  // namespace detail

}  // namespace platform
