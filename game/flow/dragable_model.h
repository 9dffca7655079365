// A tool the player drags over the face: it follows the finger in a plane of constant depth,
// optionally rides on a surface, optionally must be held for DelayTime before it works, and
// reports the drag on OnDrag as a stream of DragState values (plain integers on the event):
//
//   Press (0)    once, when the pointer goes down on the tool's collider, for a tool without
//                delay (a delayed tool reports no Press: it cannot handle at its press);
//   Drag (1)     every frame while the pressing pointer stays down, after the tool was moved for
//                that frame, while CanHandle holds (a delayed tool: from the first drag frame
//                after the hold timer ran out), also when the pointer does not move;
//   Release (2)  once, when that pointer goes up, whatever CanHandle is.
//
// The component must sit on the object whose collider the pointer presses (collider pointer
// hooks). The depth plane is z = the tool's world z at the press; the grip offset (tool minus
// pointer point, z dropped) is taken at each press. The hold timer is a delayed call targeted
// at the tool's object, and the step UI's hold indicator fills over the same time; a release
// of a delayed tool cancels every tween on the tool's object and its transform (the timer, the
// fill and any move a step started) and hides the indicator. While Enable is false press, drag
// and release change nothing at all.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/event.h"
#include "platform/math/rotation.h"
#include "platform/scene/behaviour.h"

namespace game {

// The drag states raised on DragableModel::OnDrag. The event carries them as plain integers (the
// values are the protocol); handlers compare against these names.
struct DragState {
  static constexpr int32_t Press = 0;
  static constexpr int32_t Drag = 1;
  static constexpr int32_t Release = 2;
};

class DragableModel : public platform::Behaviour {
 public:
  static constexpr float DelayTime = 0.6f;

  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // The drag state event (a DragState value); handlers run in subscription order.
  platform::Event<int32_t> OnDrag;
  // World z of the tool at the press.
  float _recordZPos = 0.0f;
  // Distance from the main camera to the tool at the press: the depth of the pointer's point.
  float _recordZ = 0.0f;
  // Tool position minus the pointer's world point at the press, z = 0.
  platform::Vector3 offset{0.0f, 0.0f, 0.0f};
  // From press to release.
  bool InDrag = false;
  // While drag states are reported.
  bool CanHandle = false;
  // The tool must be held for DelayTime before it reports drag states.
  bool m_needDelay = false;
  // World offset of the hold indicator from the tool.
  platform::Vector3 UIOffset{0.0f, 0.0f, 0.0f};
  // Snap the dragged tool onto the first surface of repairLayer within one unit of its plane.
  bool m_needRepairDepth = false;
  uint32_t repairLayer = 0;
  // World offset added to the snap point.
  platform::Vector3 repairOffset{0.0f, 0.0f, 0.0f};
  // Master switch: while false the pointer is ignored entirely.
  bool Enable = true;

  // The world point of the pointer's screen position at `depth` from the main camera (along
  // its forward). Without a main camera: an error and the zero vector.
  platform::Vector3 GetMousePos(float depth) const;

 protected:
  void OnEnable() override;
  void OnPointerPressed() override;
  void OnPointerDragged() override;
  void OnPointerReleased() override;

 private:
  void Raise(int32_t state) {
    if (OnDrag.HasHandlers()) OnDrag.Raise(state);
  }
};

}  // namespace game
