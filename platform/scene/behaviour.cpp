/*
 * Connects a behaviour to the routine scheduler of its world, which is reached through the
 * object's store. Without an object or a world, starting logs an error and returns an empty
 * handle, while stopping does nothing.
 */
#include "platform/scene/behaviour.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

// Only the Component part is copied. The started flag, hook flags and update slots take their
// defaults, so a copy never claims the slots of its original.
Behaviour::Behaviour(const Behaviour& other) : Component(other) {}

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return StartRoutine(routine.TakeBody());
}

RoutineHandle Behaviour::StartRoutine(std::shared_ptr<RoutineBody> body) {
  GameObject* object = GetGameObject();
  World* world = object ? object->Store()->GetWorld() : nullptr;
  if (world == nullptr || !object->ActiveInHierarchy() || !IsAlive()) {
    Log::Error("Behaviour->StartRoutine: routine can NOT start because [" +
               (object ? object->Name() : std::string("none")) + "] is not active");
    return {};
  }
  return world->Routines().Start(*this, std::move(body));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  GameObject* object = GetGameObject();
  if (World* world = object ? object->Store()->GetWorld() : nullptr) world->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  GameObject* object = GetGameObject();
  if (World* world = object ? object->Store()->GetWorld() : nullptr)
    world->Routines().StopAll(*this);
}

}  // namespace platform
