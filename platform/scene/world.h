// The running scene: owns its objects and runs their lifecycle (see lifecycle.h).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/routines/routine_scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_store.h"
#include "platform/time/frame_clock.h"

namespace platform {

class Behaviour;
class Component;
class GameObject;

class World {
 public:
  explicit World(const FrameClock& clock);
  // Destroys every object, running their disable and destruction hooks.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world new objects go to; set by the engine that owns it.
  static World* Current();
  static void SetCurrent(World* world);

  ObjectStore& Scene() { return scene_; }

  // The first T on an object of the current world's scene, in the order the objects were made,
  // active or not; null without a current world or without a T. It walks every object: look a
  // component up once and keep a handle rather than searching every frame.
  template <class T>
  static T* FindFirst() {
    World* world = Current();
    if (world == nullptr) return nullptr;
    for (const auto& object : world->scene_.Objects()) {
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  RoutineScheduler& Routines() { return routines_; }
  const FrameClock& Clock() const { return clock_; }

  // While a batch is open, creation hooks wait until the outermost batch closes, so that every
  // object and reference made in the batch exists when they run.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  class Batch {
   public:
    explicit Batch(World& world) : world_(world) { world_.BeginBatch(); }
    ~Batch() { world_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& world_;
  };

  // Destruction at the end of the frame, once `delay` scaled seconds have passed.
  void Destroy(Object* object, float delay = 0.0f);
  void DestroyImmediate(Object* object);

  // Frame phases.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDeferredDestruction();
  void FreeDestroyed();
  // Destroys every root object that does not survive scene loads.
  void DestroyForSceneLoad();
  // Runs OnApplicationQuit on every component whose Awake ran.
  void Quit();

  // Notifications from objects and components of the scene store.
  void OnAttached(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  // Objects created under the given parent; asserts the parent is not being destroyed.
  void CheckParentUsable(const GameObject* parent) const;

 private:
  void Wake(Component& component);
  void SetEnabledState(Component& component, bool on);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Register(Behaviour& behaviour);
  void Unregister(Behaviour& behaviour);
  // Started, active and enabled behaviours whose per-frame hook is overridden; removed slots
  // hold null until the list is compacted outside a walk.
  class FrameList {
   public:
    void Add(Behaviour* behaviour, uint32_t Behaviour::*slot);
    void Remove(Behaviour* behaviour, uint32_t Behaviour::*slot);
    void Compact(uint32_t Behaviour::*slot);
    std::vector<Behaviour*> items;
    bool holes = false;
  };
  void AddToFrameLists(Behaviour& behaviour);
  // Runs a per-frame hook on every behaviour of `list` (defined in world.cpp).
  template <class Call>
  void Walk(FrameList& list, uint32_t Behaviour::*slot, Call call);
  void CompactFrameLists();

  const FrameClock& clock_;
  RoutineScheduler routines_;
  ObjectStore scene_;
  int batchDepth_ = 0;
  std::vector<Handle<Component>> pendingWake_;
  std::vector<Handle<Behaviour>> startQueue_;
  FrameList updateList_;
  FrameList lateUpdateList_;
  int walking_ = 0;
  struct DeferredDestroy {
    Handle<Object> object;
    double at;
  };
  std::vector<DeferredDestroy> deferred_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
};

// The engine's destruction operations on the current world.
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);

}  // namespace platform
