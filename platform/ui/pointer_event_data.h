// The record of one pointer (the mouse, or one finger) that the event system hands to handlers.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/math/rotation.h"

namespace platform {

class GameObject;

struct PointerEventData {
  // The mouse is -1; a touch is its finger id.
  static constexpr int kMouseId = -1;
  int pointerId = kMouseId;
  // Screen pixels, bottom-left origin; delta is the movement since the pointer's last frame.
  Vector2 position{0, 0};
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  // The object under the pointer (the hit graphic's object), and every object from it up to
  // the root that has received an enter and not yet an exit.
  Handle<GameObject> pointerEnter;
  std::vector<Handle<GameObject>> hovered;
  // The object that took the current press (its down handler, else its click handler), and
  // the object that was hit when it went down.
  Handle<GameObject> pointerPress;
  Handle<GameObject> rawPointerPress;
  // The object that receives the drag of this press.
  Handle<GameObject> pointerDrag;
  bool dragging = false;
  bool eligibleForClick = false;
  // Clicks in a row within 0.3 s of real time; the scaled-free clock of the press.
  int clickCount = 0;
  float clickTime = 0.0f;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace platform
