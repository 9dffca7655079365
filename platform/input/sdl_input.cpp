/*
 * Dispatches one SDL event at a time by type and appends whatever engine events it yields to the
 * caller's vector. Mouse and finger handlers both map positions through WindowToScreen and share
 * three pieces of state: the list of fingers down, the flag for the mouse standing in as a finger,
 * and the id of the finger driving the pointer. Each handler consults the other's state before
 * taking on a double role. What an event yields therefore depends on earlier ones, so events must
 * arrive in the order SDL delivered them.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>

namespace platform {
namespace {

InputEvent Pointer(InputEvent::Type type, Vector2 position, int button) {
  InputEvent e;
  e.type = type;
  e.position = position;
  e.button = button;
  return e;
}

InputEvent TouchEvent(InputEvent::Type type, Vector2 position, int fingerId) {
  InputEvent e;
  e.type = type;
  e.position = position;
  e.fingerId = fingerId;
  return e;
}

// SDL's left, middle, right (1, 2, 3) to the engine's left, right, middle (0, 1, 2); -1 drops.
int EngineButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    // Callers test for a negative result before emitting anything, so side buttons leave no trace.
    default:
      return -1;
  }
}

// Raising both sides to at least 1 keeps a zero-sized window from dividing by zero. A screen width
// of 1600 over a window width of 800 gives 2.
float Scale(int to, int from) {
  return static_cast<float>(std::max(to, 1)) / std::max(from, 1);
}

}  // namespace

Vector2 WindowToScreen(float x, float y, const SdlViewSize& size) {
  const float sx = Scale(size.screenWidth, size.windowWidth);
  const float sy = Scale(size.screenHeight, size.windowHeight);
  // The flip uses the window height, so it has to happen before scaling. With an 800x600 window
  // and a 1600x1200 screen, (100, 150) becomes (200, 900).
  return Vector2(x * sx, (static_cast<float>(size.windowHeight) - y) * sy);
}

KeyCode TranslateKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_a:
      return KeyCode::A;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_w:
      return KeyCode::W;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_t:
      return KeyCode::T;
    default:
      return KeyCode::None;
  }
}

void SdlInputTranslator::Translate(const SDL_Event& event, const SdlViewSize& size,
                                   std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, size, out);
      break;
    case SDL_MOUSEMOTION:
      TranslateMouseMotion(event.motion, size, out);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TranslateFinger(event.tfinger, size, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key makes SDL send further key-down events; skipping them leaves one KeyDown per
      // press.
      if (event.key.repeat != 0) break;
      const KeyCode key = TranslateKeyCode(event.key.keysym.sym);
      if (key == KeyCode::None) break;
      InputEvent e;
      e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      e.key = key;
      out.push_back(e);
      break;
    }
    default:
      break;
  }
}

void SdlInputTranslator::TranslateMouseButton(const SDL_MouseButtonEvent& button, bool down,
                                              const SdlViewSize& size,
                                              std::vector<InputEvent>& out) {
  if (button.which == SDL_TOUCH_MOUSEID) return;
  const int engineButton = EngineButton(button.button);
  if (engineButton < 0) return;
  const Vector2 position =
      WindowToScreen(static_cast<float>(button.x), static_cast<float>(button.y), size);
  out.push_back(Pointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                        position, engineButton));
  // Right and middle buttons stop here, because only the left one can stand in for a finger.
  if (engineButton != 0) return;
  // A press made while a real finger is down stays a pointer event only, and a second press
  // without a release cannot start a second touch.
  if (down && !mouseIsFinger_ && fingers_.empty()) {
    mouseIsFinger_ = true;
    out.push_back(TouchEvent(InputEvent::Type::TouchDown, position, 0));
  } else if (!down && mouseIsFinger_) {
    // The release depends on the flag alone, so the touch ends even if a real finger has landed
    // since the press, and a press that never became a touch gets no TouchUp.
    mouseIsFinger_ = false;
    out.push_back(TouchEvent(InputEvent::Type::TouchUp, position, 0));
  }
}

void SdlInputTranslator::TranslateMouseMotion(const SDL_MouseMotionEvent& motion,
                                              const SdlViewSize& size,
                                              std::vector<InputEvent>& out) {
  if (motion.which == SDL_TOUCH_MOUSEID) return;
  const Vector2 position =
      WindowToScreen(static_cast<float>(motion.x), static_cast<float>(motion.y), size);
  // Sent whether or not a button is held, with button 0 in either case.
  out.push_back(Pointer(InputEvent::Type::PointerMove, position, 0));
  if (mouseIsFinger_) out.push_back(TouchEvent(InputEvent::Type::TouchMove, position, 0));
}

// Counts up from 0 and returns the first id that neither the mouse nor a listed finger holds. With
// fingers 0 and 2 down it gives 1; with the mouse acting as finger 0 and no other finger it also
// gives 1.
int SdlInputTranslator::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool taken =
        (mouseIsFinger_ && id == 0) ||
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

void SdlInputTranslator::TranslateFinger(const SDL_TouchFingerEvent& finger,
                                         const SdlViewSize& size, std::vector<InputEvent>& out) {
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;
  // Finger coordinates are 0..1 of the window; map them through window coordinates so touches
  // and the mouse land on the same pixels.
  const Vector2 position = WindowToScreen(finger.x * static_cast<float>(size.windowWidth),
                                          finger.y * static_cast<float>(size.windowHeight), size);
  // Both ids must match, since a finger id alone need not be unique across touch devices.
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
    return f.touchId == finger.touchId && f.fingerId == finger.fingerId;
  });

  if (finger.type == SDL_FINGERDOWN) {
    if (it == fingers_.end()) {
      // Must be worked out before the push below, which makes fingers_ non-empty.
      const bool first = fingers_.empty() && !mouseIsFinger_ && pointerFinger_ < 0;
      fingers_.push_back(Finger{finger.touchId, finger.fingerId, FreeFingerId()});
      // The push may reallocate the vector, so the iterator is taken afresh.
      it = std::prev(fingers_.end());
      if (first) {
        pointerFinger_ = it->id;
        out.push_back(Pointer(InputEvent::Type::PointerDown, position, 0));
      }
    }
    // A repeated down for a finger already listed arrives here with its existing id and adds no
    // second entry.
    out.push_back(TouchEvent(InputEvent::Type::TouchDown, position, it->id));
    return;
  }
  // Motion or lift of a finger we never saw go down: nothing to continue.
  if (it == fingers_.end()) return;
  // Copied out because the erase below invalidates the iterator while the id is still needed.
  const int id = it->id;
  // Ids start at 0, so the idle value -1 matches no finger.
  const bool drivesPointer = id == pointerFinger_;
  if (finger.type == SDL_FINGERMOTION) {
    out.push_back(TouchEvent(InputEvent::Type::TouchMove, position, id));
    if (drivesPointer) out.push_back(Pointer(InputEvent::Type::PointerMove, position, 0));
    return;
  }
  fingers_.erase(it);
  out.push_back(TouchEvent(InputEvent::Type::TouchUp, position, id));
  if (drivesPointer) {
    // The pointer does not pass to a finger that is still down. If fingers 0 and 1 are down and 0
    // lifts, finger 1 goes on sending touch events only, and a new finger reuses id 0 without
    // driving the pointer until the list has been empty.
    pointerFinger_ = -1;
    out.push_back(Pointer(InputEvent::Type::PointerUp, position, 0));
  }
}

}  // namespace platform
