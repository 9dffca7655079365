// Behaviours: components with per-frame hooks, pointer hooks and routines.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/routines/routine.h"
#include "platform/scene/game_object.h"

namespace platform {

// Identifies one started routine; a default handle names none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  // Runs the routine at once up to its first wait, then from the routine phase of later frames.
  // Refused with an error (empty handle) when the object is not active in the hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::shared_ptr<RoutineBody> body);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  bool Started() const { return started_; }

 protected:
  virtual void Start() {}
  // The base versions only note that they are not overridden, so the frame skips them from
  // then on. An override need not (and should not) call them.
  virtual void Update() { hasUpdate_ = false; }
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  // Collider pointer hooks: pressed, dragged every frame while the pressing pointer stays down,
  // released.
  virtual void OnPointerPressed() {}
  virtual void OnPointerDragged() {}
  virtual void OnPointerReleased() {}

 private:
  friend class World;
  friend class BehaviourHooks;

  bool started_ = false;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  bool startQueued_ = false;
  uint32_t updateSlot_ = UINT32_MAX;
  uint32_t lateUpdateSlot_ = UINT32_MAX;
};

// Lets platform systems (collider pointer events) call the pointer hooks.
class BehaviourHooks {
 public:
  static void Pressed(Behaviour& b) { b.OnPointerPressed(); }
  static void Dragged(Behaviour& b) { b.OnPointerDragged(); }
  static void Released(Behaviour& b) { b.OnPointerReleased(); }
};

}  // namespace platform
