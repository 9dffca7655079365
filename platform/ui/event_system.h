// The UI event system: turns the frame's pointer and touches into notifications on UI elements.
//
// In the UI pointer phase of every frame (while any canvas is enabled) it lays out the canvases
// and raycasts each pointer against the raycast-target graphics of every root canvas, topmost
// first (overlay over camera canvases, then sorting order, then hierarchy order). The frame is
// driven by touches when there are any, each finger its own pointer; otherwise by the mouse
// (left button, pointer id -1), which also hovers. A finger or button that goes down and up
// within one frame is a press and then its release in that frame (so a quick tap clicks). For
// each pointer, in this order:
//   press:   enter (touches), down to the nearest down handler; the press goes to it, else to
//            the nearest click handler; the drag handler is noted.
//   release: up to the pressed object; click if the release is over the same click handler
//            and no other drag took the press; end drag if dragging; exit (touches).
//   move:    exit/enter as the object under the pointer changes (every object up the chain,
//            stopping at the common ancestor).
//   drag:    once the pointer moved `DragThreshold` pixels from the press: begin drag, then a
//            drag on every frame with movement. A drag handler other than the pressed object
//            cancels the press (up, no click).
// Handlers may destroy or deactivate objects: the system checks liveness between calls.
#pragma once

#include <map>

#include "platform/ui/pointer_event_data.h"

namespace platform {

class Graphic;
class InputState;

class EventSystem {
 public:
  // The event system of the running engine.
  static EventSystem& Current();

  // Whether the mouse is over a UI element. On frames driven by touches (a touch screen has no
  // mouse), whether any touch is.
  bool IsPointerOverGameObject() const;
  // Whether the pointer with this id (a finger id, or -1 for the mouse) is over a UI element.
  bool IsPointerOverGameObject(int pointerId) const;
  // The live record of a pointer, or null.
  const PointerEventData* GetPointerData(int pointerId) const;

  // Pixels a press must travel before a drag begins.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The topmost raycast-target graphic under a screen point, or null. Lays out nothing: call
  // after the canvases were laid out (as the frame does).
  static Graphic* RaycastTopmost(Vector2 screenPoint);

  // One frame of pointer processing (the UI system's pointer phase calls this).
  void Process(const InputState& input, float unscaledTime);
  // Forgets every pointer (sends no events).
  void Reset();

 private:
  PointerEventData& Data(int pointerId);
  void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released,
                      bool isTouch, float unscaledTime);
  void Press(PointerEventData& data, GameObject* over, bool isTouch, float unscaledTime);
  void Release(PointerEventData& data, GameObject* over, bool isTouch);
  void Drag(PointerEventData& data);
  void ExitAndEnter(PointerEventData& data, GameObject* newEnter);

  std::map<int, PointerEventData> pointers_;
  bool touchFrame_ = false;
  float dragThreshold_ = 10.0f;
};

}  // namespace platform
