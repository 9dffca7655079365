/*
 * Folds a frame's queued events into held states and one-frame flags, which the queries then read
 * until the next BeginFrame. Old flags and finished touches are cleared first, then events are
 * applied in order, with touches handled by ApplyTouch. The axes are eased last because they read
 * the key states just updated.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

size_t KeyIndex(KeyCode key) {
  return static_cast<size_t>(key);
}

float Ease(float value, float target, float step) {
  if (target == 0.0f) {
    // Within one step of zero it lands on zero; subtracting a full step there would overshoot and
    // flip the sign.
    float next = std::abs(value) <= step ? 0.0f : value - step * (value > 0 ? 1.0f : -1.0f);
    return next;
  }
  // Reversing direction snaps through zero first, as a player expects.
  if (value * target < 0.0f) value = 0.0f;
  // The clamp stops at the target. With step 0.05, 0.5 moves to 0.55 toward 1, while 0.6 aimed at
  // -1 restarts from zero and gives -0.05.
  return target > value ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void InputState::BeginFrame(const std::vector<InputEvent>& events, float deltaTime) {
  buttonsDown_.fill(false);
  buttonsUp_.fill(false);
  keysDown_.fill(false);
  keysUp_.fill(false);
  touchesBegan_.clear();
  // Touches that ended last frame go away; the rest are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) {
    // Runs before the phases are reset below; otherwise an ended touch would turn Stationary and
    // stay in the list.
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0, 0);
  }
  for (const InputEvent& event : events) {
    // Keeps the array index valid: button 7 is treated as button 2.
    int button = std::clamp(event.button, 0, kButtons - 1);
    switch (event.type) {
      case InputEvent::Type::PointerDown:
        mousePosition_ = event.position;
        // Only a change from released to held sets the flag, so a repeated down is no new press. A
        // down and up in one frame leave both flags set and the button released.
        if (!buttons_[button]) buttonsDown_[button] = true;
        buttons_[button] = true;
        break;
      case InputEvent::Type::PointerUp:
        mousePosition_ = event.position;
        if (buttons_[button]) buttonsUp_[button] = true;
        buttons_[button] = false;
        break;
      case InputEvent::Type::PointerMove:
        mousePosition_ = event.position;
        break;
      case InputEvent::Type::TouchDown:
      case InputEvent::Type::TouchMove:
      case InputEvent::Type::TouchUp:
        ApplyTouch(event);
        break;
      case InputEvent::Type::KeyDown:
        if (event.key != KeyCode::None && event.key < KeyCode::Count) {
          if (!keys_[KeyIndex(event.key)]) keysDown_[KeyIndex(event.key)] = true;
          keys_[KeyIndex(event.key)] = true;
        }
        break;
      case InputEvent::Type::KeyUp:
        if (event.key != KeyCode::None && event.key < KeyCode::Count) {
          if (keys_[KeyIndex(event.key)]) keysUp_[KeyIndex(event.key)] = true;
          keys_[KeyIndex(event.key)] = false;
        }
        break;
    }
  }
  // At 1/60 s the step is 0.05, so an axis takes about 20 frames from 0 to 1. A negative time
  // counts as zero.
  float step = 3.0f * std::max(deltaTime, 0.0f);
  horizontal_ = Ease(horizontal_, GetAxisRaw("Horizontal"), step);
  vertical_ = Ease(vertical_, GetAxisRaw("Vertical"), step);
}

void InputState::ApplyTouch(const InputEvent& event) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == event.fingerId; });
  if (event.type == InputEvent::Type::TouchDown) {
    touchesBegan_.push_back(event.fingerId);
    // A finger that lifts and lands again within one frame is still listed; reusing its entry
    // keeps each id unique.
    if (it == touches_.end()) {
      touches_.push_back(Touch{event.fingerId, event.position, Vector2(0, 0), TouchPhase::Began});
    } else {
      it->position = event.position;
      it->phase = TouchPhase::Began;
    }
    return;
  }
  // A move or up for a finger with no recorded down is ignored.
  if (it == touches_.end()) return;
  // Adds up over the frame: moves from x 10 to 14 to 20 give a delta of 10.
  it->deltaPosition += event.position - it->position;
  it->position = event.position;
  // An up replaces Began, but a move does not, so a new press stays visible for its frame.
  if (event.type == InputEvent::Type::TouchUp) {
    it->phase = TouchPhase::Ended;
  } else if (it->phase != TouchPhase::Began) {
    it->phase = TouchPhase::Moved;
  }
}

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < kButtons && buttons_[button];
}
bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kButtons && buttonsDown_[button];
}
bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kButtons && buttonsUp_[button];
}

bool InputState::TouchBeganThisFrame(int fingerId) const {
  return std::find(touchesBegan_.begin(), touchesBegan_.end(), fingerId) != touchesBegan_.end();
}

Touch InputState::GetTouch(int index) const {
  // The default Touch has phase Began and finger 0, so check the index against TouchCount() to
  // tell it from a real press.
  if (index < 0 || index >= TouchCount()) return Touch{};
  return touches_[static_cast<size_t>(index)];
}

bool InputState::GetKey(KeyCode key) const {
  return key < KeyCode::Count && keys_[KeyIndex(key)];
}
bool InputState::GetKeyDown(KeyCode key) const {
  return key < KeyCode::Count && keysDown_[KeyIndex(key)];
}
bool InputState::GetKeyUp(KeyCode key) const {
  return key < KeyCode::Count && keysUp_[KeyIndex(key)];
}

float InputState::GetAxisRaw(std::string_view name) const {
  // Opposite keys cancel to 0, and two keys for the same direction still count once.
  auto axis = [&](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    float v = 0.0f;
    if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
    if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
    return v;
  };
  if (name == "Horizontal") {
    return axis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  }
  if (name == "Vertical") return axis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  return 0.0f;
}

float InputState::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  return 0.0f;
}

}  // namespace platform
