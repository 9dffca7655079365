/*
 * Checks the translation of SDL events into the engine's InputEvents. Small builders fill in an
 * SDL_Event, and the fixture's Expect passes it to the translator and compares all that comes out,
 * in order. The translator remembers which fingers are down and the id each one holds, so the
 * calls inside a test form one gesture and cannot be reordered freely. The last test sends
 * translated events on to a host to check the state the engine ends up with.
 */
#include "platform/input/sdl_input.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"

namespace platform {
namespace {

using Type = InputEvent::Type;

// A 540x960 window laid out at 1080x1920 pixels.
constexpr SdlViewSize kSize{540, 960, 1080, 1920};

// The default which of 0 plays a real mouse; SDL_TOUCH_MOUSEID makes the event a mouse copy of a
// touch instead.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are fractions of the window measured from its top left, unlike the window
// coordinates of the mouse builders. With kSize, (0.5, 0.25) becomes (540, 1440) on the screen.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero repeat marks the key-down events that SDL keeps sending while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

struct Expected {
  Type type;
  float x, y;
  int id;  // button or finger
};

class SdlInput : public ::testing::Test {
 protected:
  // The events `event` translates to, checked against `expected` in order.
  void Expect(const SDL_Event& event, std::vector<Expected> expected) {
    std::vector<InputEvent> out;
    translator_.Translate(event, kSize, out);
    // On a mismatch ASSERT leaves this helper, which keeps the loop from indexing past the end of
    // expected; the calling test still goes on to its next line.
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(out[i].type, expected[i].type);
      EXPECT_EQ(out[i].position, Vector2(expected[i].x, expected[i].y));
      const bool touch = out[i].type == Type::TouchDown || out[i].type == Type::TouchMove ||
                         out[i].type == Type::TouchUp;
      // Touch events are told apart by finger and the others by button, so the one id in Expected
      // serves both.
      EXPECT_EQ(touch ? out[i].fingerId : out[i].button, expected[i].id);
    }
  }

  // GoogleTest builds a new fixture for each test, so no finger or button state carries over.
  SdlInputTranslator translator_;
};

TEST_F(SdlInput, WindowCoordinatesFlipToABottomLeftOriginAndScaleToTheScreen) {
  const struct {
    float x, y, screenX, screenY;
  } cases[] = {{0, 0, 0, 1920}, {540, 960, 1080, 0}, {100, 900, 200, 120}, {270, 480, 540, 960}};
  for (const auto& c : cases) {
    // For (100, 900), x is 100 * 1080 / 540 = 200 and y is (960 - 900) * 1920 / 960 = 120.
    EXPECT_EQ(WindowToScreen(c.x, c.y, kSize), Vector2(c.screenX, c.screenY));
  }
  // Same sizes: only the flip.
  EXPECT_EQ(WindowToScreen(10, 20, SdlViewSize{100, 200, 100, 200}), Vector2(10, 180));
}

TEST_F(SdlInput, WithNoTouchDownTheLeftMouseButtonIsAlsoFingerZero) {
  Expect(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 900),
         {{Type::PointerDown, 200, 120, 0}, {Type::TouchDown, 200, 120, 0}});
  // The left button is still held, so the move counts for the finger too; after the release below,
  // a move gives a pointer event alone.
  Expect(MouseMotion(110, 900), {{Type::PointerMove, 220, 120, 0}, {Type::TouchMove, 220, 120, 0}});
  Expect(MouseButton(SDL_MOUSEBUTTONUP, 110, 900),
         {{Type::PointerUp, 220, 120, 0}, {Type::TouchUp, 220, 120, 0}});
  // Hovering and the other buttons are pointer events only.
  Expect(MouseMotion(0, 0), {{Type::PointerMove, 0, 1920, 0}});
  // SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and
  // middle as 2, so subtracting one would swap them.
  Expect(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT),
         {{Type::PointerDown, 0, 1920, 1}});
  Expect(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_MIDDLE),
         {{Type::PointerDown, 0, 1920, 2}});
  Expect(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_X1), {});
}

TEST_F(SdlInput, SyntheticMouseEventsOfTouchesAreDroppedAndTheFirstFingerDrivesThePointer) {
  // A touch: SDL sends the finger and then a mouse copy of it; only the finger counts.
  Expect(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f),
         {{Type::PointerDown, 540, 1440, 0}, {Type::TouchDown, 540, 1440, 0}});
  Expect(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {});
  Expect(MouseMotion(270, 300, SDL_TOUCH_MOUSEID), {});
  // A second finger takes the next free id and does not drive the pointer.
  Expect(Finger(SDL_FINGERDOWN, 12, 0.0f, 1.0f), {{Type::TouchDown, 0, 0, 1}});
  // For a finger, a move or release lists the touch before the pointer, whereas a press lists the
  // pointer first; Expect is strict about this.
  Expect(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f),
         {{Type::TouchMove, 540, 960, 0}, {Type::PointerMove, 540, 960, 0}});
  Expect(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
         {{Type::TouchUp, 540, 960, 0}, {Type::PointerUp, 540, 960, 0}});
  Expect(MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {});
  // Id 0 is free again and goes to the next finger; finger 12 keeps its id.
  Expect(Finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f), {{Type::TouchDown, 1080, 1920, 0}});
  Expect(Finger(SDL_FINGERMOTION, 12, 0.25f, 1.0f), {{Type::TouchMove, 270, 0, 1}});
  // These are fingers 12 and 5. Finger 5 holds id 0 but does not drive the pointer, as its press
  // gave a touch event alone.
  EXPECT_EQ(translator_.FingersDown(), 2);
  // A real mouse while fingers are down is only a pointer.
  Expect(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 960), {{Type::PointerDown, 0, 0, 0}});
  // Fingers never seen going down, and touches SDL made from the mouse, are ignored.
  Expect(Finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f), {});
  Expect(Finger(SDL_FINGERUP, 999, 0.1f, 0.1f), {});
  Expect(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), {});
}

TEST_F(SdlInput, AFingerDownWhileTheMouseIsFingerZeroTakesAnotherId) {
  Expect(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0),
         {{Type::PointerDown, 0, 1920, 0}, {Type::TouchDown, 0, 1920, 0}});
  // The held mouse button occupies id 0, so the finger gets 1, and it leaves the pointer to the
  // mouse.
  Expect(Finger(SDL_FINGERDOWN, 3, 0.0f, 0.0f), {{Type::TouchDown, 0, 1920, 1}});
}

TEST_F(SdlInput, KeysMapToEngineCodesWithoutRepeats) {
  const struct {
    SDL_Keycode sdl;
    KeyCode key;
  } cases[] = {{SDLK_a, KeyCode::A},
               {SDLK_d, KeyCode::D},
               {SDLK_s, KeyCode::S},
               {SDLK_w, KeyCode::W},
               {SDLK_SPACE, KeyCode::Space},
               {SDLK_ESCAPE, KeyCode::Escape},
               {SDLK_AC_BACK, KeyCode::Escape},
               {SDLK_RETURN, KeyCode::Return},
               {SDLK_KP_ENTER, KeyCode::Return},
               {SDLK_BACKSPACE, KeyCode::Backspace},
               {SDLK_LEFT, KeyCode::LeftArrow},
               {SDLK_RIGHT, KeyCode::RightArrow},
               {SDLK_UP, KeyCode::UpArrow},
               {SDLK_DOWN, KeyCode::DownArrow},
               {SDLK_F13, KeyCode::None}};
  // Several SDL keys may share one code, as Escape and the back key do; a key without a mapping
  // gives None.
  for (const auto& c : cases) EXPECT_EQ(TranslateKeyCode(c.sdl), c.key);

  std::vector<InputEvent> out;
  translator_.Translate(Key(SDL_KEYDOWN, SDLK_LEFT), kSize, out);
  translator_.Translate(Key(SDL_KEYDOWN, SDLK_LEFT, 1), kSize, out);
  translator_.Translate(Key(SDL_KEYDOWN, SDLK_F13), kSize, out);
  translator_.Translate(Key(SDL_KEYUP, SDLK_LEFT), kSize, out);
  // Four key events went in, but the repeat and the unmapped F13 add nothing, which leaves the
  // press and release of the left arrow.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, Type::KeyDown);
  EXPECT_EQ(out[0].key, KeyCode::LeftArrow);
  EXPECT_EQ(out[1].type, Type::KeyUp);
}

TEST_F(SdlInput, ATouchGestureReachesTheEngineOnceAsATouchAndAsThePointer) {
  HeadlessHost host;
  std::vector<InputEvent> out;
  translator_.Translate(Finger(SDL_FINGERDOWN, 40, 0.5f, 0.5f), kSize, out);
  translator_.Translate(
      MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kSize, out);
  translator_.Translate(Finger(SDL_FINGERDOWN, 41, 0.0f, 0.0f), kSize, out);
  // The queue holds three events: pointer and touch down for finger 40, nothing for its mouse
  // copy, and touch down for finger 41.
  for (const InputEvent& e : out) host.Engine().QueueInput(e);
  host.Step(1);
  const InputState& input = host.Engine().Input();
  EXPECT_EQ(input.TouchCount(), 2);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // The pointer stays with the first finger, at half of 1080 and half of 1920; following the
  // second would give (0, 1920).
  EXPECT_EQ(input.MousePosition(), Vector2(540, 960));
}

}  // namespace
}  // namespace platform
