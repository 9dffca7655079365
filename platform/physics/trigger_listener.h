// Trigger notifications: a component that also derives from TriggerListener hears about the
// overlaps of its object's colliders.
//
//   class Relay : public Behaviour, public TriggerListener {
//     void OnTriggerEnter(Collider& other) override { ... }
//   };
//
// At each fixed step the physics world finds every pair of colliders (of different objects, both
// taking part, at least one a trigger) that touch or overlap, and calls, on every active and
// enabled listener of each of the two objects, with the other object's collider:
//   OnTriggerEnter  at the first step of the overlap,
//   OnTriggerStay   at each later step while it lasts,
//   OnTriggerExit   at the first step it no longer holds: the colliders parted, one stopped
//                   taking part (disabled, object deactivated) or is no longer a trigger.
// A pair whose collider was destroyed ends without OnTriggerExit: there is no collider left to
// pass. Pairs are notified in a fixed order (by the colliders' instance ids), so runs repeat.
#pragma once

namespace platform {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace platform
