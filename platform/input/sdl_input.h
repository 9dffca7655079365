// Translation of SDL2 events into the engine's InputEvent stream (input.h).
//
// Coordinates: SDL gives mouse positions in window coordinates (origin top left) and finger
// positions as 0..1 of the window. Both become pixels of the engine's screen (origin bottom
// left), scaled from the window size to the screen size the game lays out in; the caller passes
// both, since they differ on high-density displays.
//
// Touch and mouse:
//   - Mouse events whose device is SDL_TOUCH_MOUSEID are SDL's synthetic copies of touches and
//     are dropped, as are touch events from SDL_MOUSE_TOUCHID (synthetic copies of the mouse);
//     otherwise every touch would count twice.
//   - Real fingers get small stable ids: the smallest id not in use when the finger goes down,
//     kept until it lifts.
//   - While no real finger is down, the left mouse button acts as finger 0 (touch events beside
//     the pointer events), as the headless host does.
//   - The first finger of a gesture (down while nothing else is) also drives mouse button 0, so
//     pointer-driven code (collider presses) works on a touch screen without SDL's synthetic
//     mouse events.
// Mouse buttons: left 0, right 1, middle 2; others are dropped. Key repeats are dropped; keys
// the engine has no code for are dropped. The Android back key is Escape.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/input/input.h"

namespace platform {

struct SdlViewSize {
  int windowWidth = 1;  // the space SDL's mouse coordinates are in
  int windowHeight = 1;
  int screenWidth = 1;  // the engine's screen in pixels (often the drawable size)
  int screenHeight = 1;
};

// Window coordinates (origin top left) to screen pixels (origin bottom left).
Vector2 WindowToScreen(float x, float y, const SdlViewSize& size);
// SDL's key code to the engine's; KeyCode::None when the engine has none.
KeyCode TranslateKeyCode(SDL_Keycode key);

// Holds the finger-id mapping and the mouse-as-finger state across events; one per window.
class SdlInputTranslator {
 public:
  // Appends the engine events `event` stands for to `out` (possibly none).
  void Translate(const SDL_Event& event, const SdlViewSize& size, std::vector<InputEvent>& out);

  // Number of real fingers currently down.
  int FingersDown() const { return static_cast<int>(fingers_.size()); }

 private:
  struct Finger {
    SDL_TouchID touchId;
    SDL_FingerID fingerId;
    int id;
  };

  void TranslateMouseButton(const SDL_MouseButtonEvent& button, bool down, const SdlViewSize& size,
                            std::vector<InputEvent>& out);
  void TranslateMouseMotion(const SDL_MouseMotionEvent& motion, const SdlViewSize& size,
                            std::vector<InputEvent>& out);
  void TranslateFinger(const SDL_TouchFingerEvent& finger, const SdlViewSize& size,
                       std::vector<InputEvent>& out);
  int FreeFingerId() const;

  std::vector<Finger> fingers_;
  bool mouseIsFinger_ = false;  // the left button is down and acting as finger 0
  int pointerFinger_ = -1;      // the real finger driving mouse button 0, or -1
};

}  // namespace platform
