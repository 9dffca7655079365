// Relays the trigger contacts of the object's colliders as one callback:
// OnTriggerEvent(this object, code, other collider) with code 0 when the other collider enters,
// 1 at every fixed step while it stays, 2 when it leaves (see platform/physics/trigger_listener.h
// for when each is reported). Nothing happens while no callback is set. A copy made by
// instantiation starts without a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/physics/trigger_listener.h"
#include "platform/scene/behaviour.h"

namespace platform {
class Collider;
}  // namespace platform

namespace game {

class CommonColliderTrigger : public platform::Behaviour, public platform::TriggerListener {
 public:
  static constexpr int32_t kEnter = 0;
  static constexpr int32_t kStay = 1;
  static constexpr int32_t kExit = 2;

  CommonColliderTrigger() = default;
  CommonColliderTrigger(const CommonColliderTrigger& other) : platform::Behaviour(other) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::function<void(platform::GameObject*, int32_t, platform::Collider*)> OnTriggerEvent;

  void OnTriggerEnter(platform::Collider& other) override { Relay(kEnter, other); }
  void OnTriggerStay(platform::Collider& other) override { Relay(kStay, other); }
  void OnTriggerExit(platform::Collider& other) override { Relay(kExit, other); }

 private:
  void Relay(int32_t code, platform::Collider& other) {
    if (OnTriggerEvent) OnTriggerEvent(GetGameObject(), code, &other);
  }
};

}  // namespace game
