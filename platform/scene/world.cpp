/*
 * Runs the lifecycle of a scene's objects: waking, enabling, per-frame calls and destruction.
 * Components reach Wake when attached to an active object or activated with it, at once or from a
 * pending list when the outermost batch closes. SetEnabledState then registers behaviours, which
 * pass through the start queue before they join the update lists. Destroyed objects and components
 * move to graveyard lists and are freed by FreeDestroyed. The walking counter, raised while a walk
 * over objects or behaviours runs hooks, holds back that freeing and the closing of gaps in the
 * update lists.
 */
#include "platform/scene/world.h"

#include <cassert>

#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

World* currentWorld = nullptr;

// The object and its descendants, parents before children, as handles so that hooks which
// destroy parts of the tree are noticed.
std::vector<Handle<GameObject>> Subtree(GameObject& root) {
  std::vector<Handle<GameObject>> nodes;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* node = stack.back();
    stack.pop_back();
    nodes.emplace_back(node);
    const auto& children = node->GetTransform()->Children();
    // Pushed in reverse so that the first child is popped first: a root R with children A and B,
    // and A1 under A, gives R, A, A1, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back((*it)->GetGameObject());
    }
  }
  return nodes;
}

std::vector<Handle<Component>> ComponentsOf(const GameObject& object) {
  std::vector<Handle<Component>> list;
  list.reserve(object.Components().size());
  for (const auto& c : object.Components()) list.emplace_back(c.get());
  return list;
}

}  // namespace

World::World(const FrameClock& clock) : clock_(clock), routines_(clock), scene_(this) {}

World::~World() {
  for (GameObject* root : scene_.Roots()) {
    if (IsAlive(root)) DestroyObjectNow(*root);
  }
  FreeDestroyed();
  if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() {
  return currentWorld;
}
void World::SetCurrent(World* world) {
  currentWorld = world;
}

void World::EndBatch() {
  assert(batchDepth_ > 0 && "World::EndBatch without BeginBatch");
  if (--batchDepth_ > 0) return;
  // Wake may open batches of its own (an Awake that instantiates); those wake their own
  // objects when they close, so only the list as it stands is ours.
  std::vector<Handle<Component>> pending;
  pending.swap(pendingWake_);
  for (Handle<Component>& handle : pending) {
    Component* component = handle.Get();
    // An entry can be stale: the component may have been destroyed, woken by another route or
    // queued twice. One whose object is inactive is dropped here and wakes on the object's first
    // activation.
    if (component == nullptr || component->awoken_) continue;
    if (component->GetGameObject()->ActiveInHierarchy()) Wake(*component);
  }
}

void World::OnAttached(Component& component) {
  if (component.GetGameObject()->ActiveInHierarchy()) Wake(component);
}

void World::Wake(Component& component) {
  if (batchDepth_ > 0) {
    pendingWake_.emplace_back(&component);
    return;
  }
  // Set before the call, so an Awake that switches its own object off and on doesn't get woken
  // twice.
  component.awoken_ = true;
  component.Awake();
  if (component.IsAlive() && component.enabled_ && component.GetGameObject()->ActiveInHierarchy()) {
    SetEnabledState(component, true);
  }
}

void World::SetEnabledState(Component& component, bool on) {
  if (component.enabledState_ == on) return;
  // The state is stored, and the behaviour registered, before the hook runs. An OnEnable that
  // disables its own component thus finds something to undo, and the behaviour doesn't end up
  // listed while off.
  component.enabledState_ = on;
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (on) {
    if (behaviour != nullptr) Register(*behaviour);
    component.OnEnable();
  } else {
    if (behaviour != nullptr) Unregister(*behaviour);
    component.OnDisable();
  }
}

void World::OnEnabledChanged(Component& component) {
  if (!component.awoken_ || component.destroying_) return;
  SetEnabledState(component, component.enabled_ && component.GetGameObject()->ActiveInHierarchy());
}

void World::OnActiveChanged(GameObject& object) {
  std::vector<Handle<GameObject>> nodes = Subtree(object);
  std::vector<Handle<GameObject>> changed;
  // The active flags are settled before the first hook runs, so hooks see the subtree in its new
  // state. Only objects whose state flipped get hooks: a child switched off by itself stays out
  // when its parent is turned on.
  for (Handle<GameObject>& handle : nodes) {
    GameObject* node = handle.Get();
    bool before = node->activeInHierarchy_;
    node->RecomputeActive();
    if (node->activeInHierarchy_ != before) changed.push_back(handle);
  }
  ++walking_;
  for (Handle<GameObject>& handle : changed) {
    GameObject* node = handle.Get();
    if (node == nullptr || node->destroying_) continue;
    bool active = node->activeInHierarchy_;
    for (Handle<Component>& ch : ComponentsOf(*node)) {
      Component* component = ch.Get();
      if (component == nullptr || component->destroying_) continue;
      // A hook earlier in this walk may have flipped the object back.
      if (node->activeInHierarchy_ != active) break;
      if (active) {
        if (!component->awoken_) {
          Wake(*component);
        } else if (component->enabled_) {
          SetEnabledState(*component, true);
        }
      } else {
        SetEnabledState(*component, false);
        if (auto* behaviour = dynamic_cast<Behaviour*>(component)) routines_.StopAll(*behaviour);
      }
    }
  }
  --walking_;
}

void World::FrameList::Add(Behaviour* behaviour, uint32_t Behaviour::*slot) {
  behaviour->*slot = static_cast<uint32_t>(items.size());
  items.push_back(behaviour);
}

// Leaves a hole instead of erasing, so a walk in progress keeps its positions. The check against
// the list lets Unregister call this for a behaviour that isn't listed; after a removal its slot
// is UINT32_MAX.
void World::FrameList::Remove(Behaviour* behaviour, uint32_t Behaviour::*slot) {
  size_t index = behaviour->*slot;
  if (index < items.size() && items[index] == behaviour) {
    items[index] = nullptr;
    holes = true;
  }
  behaviour->*slot = UINT32_MAX;
}

// Slides the remaining entries down in order and rewrites their slots: A, hole, C becomes A, C,
// with C's slot going from 2 to 1.
void World::FrameList::Compact(uint32_t Behaviour::*slot) {
  if (!holes) return;
  size_t out = 0;
  for (Behaviour* behaviour : items) {
    if (behaviour == nullptr) continue;
    behaviour->*slot = static_cast<uint32_t>(out);
    items[out++] = behaviour;
  }
  items.resize(out);
  holes = false;
}

void World::AddToFrameLists(Behaviour& behaviour) {
  if (behaviour.hasUpdate_) updateList_.Add(&behaviour, &Behaviour::updateSlot_);
  if (behaviour.hasLateUpdate_) lateUpdateList_.Add(&behaviour, &Behaviour::lateUpdateSlot_);
}

void World::Register(Behaviour& behaviour) {
  // A behaviour that has had its Start rejoins the lists at once; a new one is queued, with the
  // flag keeping it from being queued twice.
  if (behaviour.started_) {
    AddToFrameLists(behaviour);
  } else if (!behaviour.startQueued_) {
    behaviour.startQueued_ = true;
    startQueue_.emplace_back(&behaviour);
  }
}

void World::Unregister(Behaviour& behaviour) {
  updateList_.Remove(&behaviour, &Behaviour::updateSlot_);
  lateUpdateList_.Remove(&behaviour, &Behaviour::lateUpdateSlot_);
}

void World::CompactFrameLists() {
  if (walking_ > 0) return;
  updateList_.Compact(&Behaviour::updateSlot_);
  lateUpdateList_.Compact(&Behaviour::lateUpdateSlot_);
}

void World::RunStarts() {
  std::vector<Handle<Behaviour>> due;
  due.swap(startQueue_);
  for (Handle<Behaviour>& handle : due) {
    Behaviour* behaviour = handle.Get();
    if (behaviour == nullptr) continue;
    // Cleared even for a behaviour that is skipped below as disabled, so that Register can queue
    // it again when it is next enabled.
    behaviour->startQueued_ = false;
    if (behaviour->started_) continue;
    // Disabled before its first frame: it starts when it is next enabled.
    if (!behaviour->enabledState_) continue;
    behaviour->started_ = true;
    behaviour->Start();
    // Start may have disabled or destroyed it.
    if (behaviour->IsAlive() && behaviour->enabledState_) AddToFrameLists(*behaviour);
  }
}

// `call` runs the hook on one behaviour and says whether it stays listed (its hook is
// overridden). A lambda rather than a member pointer, so the hook call stays a plain virtual
// call in the hot loop.
template <class Call>
void World::Walk(FrameList& list, uint32_t Behaviour::*slot, Call call) {
  ++walking_;
  // Behaviours added during the walk are appended and wait for the next frame.
  const size_t count = list.items.size();
  // Goes by index and looks up the entry each time, since a hook may append and make the vector
  // reallocate. A behaviour destroyed by its own hook is still allocated when the lambda reads its
  // flag, because freeing waits for the walk to end.
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = list.items[i];
    if (behaviour == nullptr) continue;
    if (!call(*behaviour)) list.Remove(behaviour, slot);
  }
  --walking_;
  CompactFrameLists();
}

void World::RunUpdates() {
  Walk(updateList_, &Behaviour::updateSlot_, [](Behaviour& b) {
    b.Update();
    return b.hasUpdate_;
  });
}

void World::RunLateUpdates() {
  Walk(lateUpdateList_, &Behaviour::lateUpdateSlot_, [](Behaviour& b) {
    b.LateUpdate();
    return b.hasLateUpdate_;
  });
}

void World::Destroy(Object* object, float delay) {
  if (object == nullptr || !object->IsAlive()) return;
  if (dynamic_cast<GameObject*>(object) == nullptr && dynamic_cast<Component*>(object) == nullptr) {
    Log::Error("Destroy: [" + object->Name() + "] is not a scene object or component");
    return;
  }
  // Destroyed in the first deferred pass with scaled time at or past this mark: asked at 10 with a
  // delay of 2, it goes in the first pass from 12 on. A negative delay counts as 0.
  deferred_.push_back({Handle<Object>(object), clock_.scaledTime + std::max(delay, 0.0f)});
}

void World::DestroyImmediate(Object* object) {
  if (object == nullptr || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(*go);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*component);
  } else {
    Log::Error("DestroyImmediate: [" + object->Name() + "] is not a scene object or component");
  }
}

void World::RunDeferredDestruction() {
  std::vector<DeferredDestroy> later;
  std::vector<DeferredDestroy> due;
  for (DeferredDestroy& d : deferred_) {
    (clock_.scaledTime >= d.at ? due : later).push_back(std::move(d));
  }
  // The list is replaced before any hook runs, so a Destroy call made by a hook is kept for a
  // later pass.
  deferred_ = std::move(later);
  for (DeferredDestroy& d : due) DestroyImmediate(d.object.Get());
}

void World::FreeDestroyed() {
  if (walking_ > 0) return;
  // Components first: they may still point at their (dead) objects while being freed.
  deadComponents_.clear();
  deadObjects_.clear();
}

void World::DestroyForSceneLoad() {
  for (GameObject* root : scene_.Roots()) {
    Handle<GameObject> handle(root);
    // Only the root's flag counts; a child marked to survive goes with its root.
    if (handle && !root->survivesSceneLoad_) DestroyObjectNow(*root);
  }
}

void World::Quit() {
  for (const auto& object : scene_.Objects()) {
    for (const auto& component : object->Components()) {
      if (component->awoken_ && component->IsAlive()) component->OnApplicationQuit();
    }
  }
}

void World::CheckParentUsable(const GameObject* parent) const {
  assert((parent == nullptr || !parent->destroying_) &&
         "a child was attached to an object that is being destroyed");
  (void)parent;
}

void World::DestroyObjectNow(GameObject& object) {
  if (object.destroying_) return;
  std::vector<Handle<GameObject>> nodes = Subtree(object);
  // Marking the whole subtree first makes a hook's own attempt to destroy one of these objects
  // return at once, and keeps OnActiveChanged from running hooks on them.
  for (Handle<GameObject>& node : nodes) node->destroying_ = true;
  ++walking_;
  for (Handle<GameObject>& node : nodes) {
    for (Handle<Component>& ch : ComponentsOf(*node)) {
      if (!ch) continue;
      SetEnabledState(*ch, false);
      if (auto* behaviour = dynamic_cast<Behaviour*>(ch.Get())) routines_.StopAll(*behaviour);
    }
  }
  // OnDestroy gets its own pass, so that the whole subtree has been disabled before the first of
  // these hooks runs.
  for (Handle<GameObject>& node : nodes) {
    for (Handle<Component>& ch : ComponentsOf(*node)) {
      Component* component = ch.Get();
      if (component == nullptr || component->destroying_) continue;
      component->destroying_ = true;
      if (component->awoken_) component->OnDestroy();
    }
  }
  --walking_;
  object.GetTransform()->Unlink();
  for (Handle<GameObject>& handle : nodes) {
    GameObject* node = handle.Get();
    for (const auto& component : node->components_) component->MarkDestroyed();
    // The links are cut while the nodes still exist; otherwise ~Transform would reach for
    // relatives that may have been freed before it.
    node->GetTransform()->parent_ = nullptr;
    node->GetTransform()->children_.clear();
    node->MarkDestroyed();
    deadObjects_.push_back(node->store_->Release(node));
  }
}

void World::DestroyComponentNow(Component& component) {
  if (component.destroying_) return;
  GameObject* object = component.GetGameObject();
  if (&component == object->GetTransform()) {
    Log::Error("Destroy: the Transform of [" + object->Name() +
               "] can NOT be destroyed; destroy the object instead");
    return;
  }
  component.destroying_ = true;
  SetEnabledState(component, false);
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) routines_.StopAll(*behaviour);
  if (component.awoken_) component.OnDestroy();
  component.MarkDestroyed();
  auto& list = object->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      // Kept in the graveyard rather than freed, since the component may be destroying itself from
      // one of its own hooks that has yet to return.
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Destroy(Object* object, float delay) {
  if (World* world = World::Current()) world->Destroy(object, delay);
}

void DestroyImmediate(Object* object) {
  if (object == nullptr) return;
  // Objects in a template have no world to run their destruction, so the call is refused.
  if (auto* go = dynamic_cast<GameObject*>(object); go && go->Store()->GetWorld() == nullptr) {
    Log::Error("DestroyImmediate: [" + go->Name() + "] belongs to a template");
    return;
  }
  if (World* world = World::Current()) world->DestroyImmediate(object);
}

}  // namespace platform
