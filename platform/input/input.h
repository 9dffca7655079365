// Pointer, touch and key input of the current frame.
//
// Hosts queue raw events (InputEvent); the engine applies them at the start of each frame, so
// "down" and "up" queries hold for exactly one frame. Screen coordinates are pixels with the
// origin at the bottom left. The mouse acts as finger 0 when no real touch is down.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/rotation.h"

namespace platform {

enum class KeyCode : int {
  None = 0,
  A,
  D,
  S,
  W,
  Space,
  Escape,
  Return,
  Backspace,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  T,
  Count,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,
    TouchDown,
    TouchMove,
    TouchUp,
    KeyDown,
    KeyUp
  };
  Type type = Type::PointerMove;
  Vector2 position{0, 0};  // pixels, bottom-left origin
  int button = 0;          // mouse button for pointer events
  int fingerId = 0;        // touch events
  KeyCode key = KeyCode::None;
};

class InputState {
 public:
  // Starts a frame: clears one-frame flags, then applies the queued events in order.
  void BeginFrame(const std::vector<InputEvent>& events, float deltaTime);

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 MousePosition() const { return mousePosition_; }

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }
  // Whether this finger went down in this frame. A touch that went down and up within one frame
  // (a quick tap in a slow frame) shows only its Ended phase; this tells it was also a press.
  bool TouchBeganThisFrame(int fingerId) const;

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // "Horizontal" (A/D, arrows) and "Vertical" (S/W, arrows); -1..1, eased toward the keys at
  // 3 units per second; unknown names give 0.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;

 private:
  static constexpr int kButtons = 3;
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

  void ApplyTouch(const InputEvent& event);

  std::array<bool, kButtons> buttons_{};
  std::array<bool, kButtons> buttonsDown_{};
  std::array<bool, kButtons> buttonsUp_{};
  Vector2 mousePosition_{0, 0};
  std::vector<Touch> touches_;
  std::vector<int> touchesBegan_;  // finger ids that went down this frame
  std::array<bool, kKeys> keys_{};
  std::array<bool, kKeys> keysDown_{};
  std::array<bool, kKeys> keysUp_{};
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
};

}  // namespace platform
