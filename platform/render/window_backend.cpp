// The play backend: a resizable SDL window with an ES 3.0 context. The mouse acts as a touch
// (the engine's input turns pointer events into finger 0); real touches come through as fingers,
// and SDL's synthetic mouse events for touches are dropped so a touch never counts twice.
#include <SDL2/SDL.h>

#include "platform/host/engine.h"
#include "platform/render/gl.h"
#include "platform/render/render_backend.h"

namespace platform {
namespace {

KeyCode MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_a: return KeyCode::A;
    case SDLK_d: return KeyCode::D;
    case SDLK_s: return KeyCode::S;
    case SDLK_w: return KeyCode::W;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

class WindowBackend final : public RenderBackend {
 public:
  explicit WindowBackend(std::string title) : title_(std::move(title)) {}
  ~WindowBackend() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Create(int width, int height, std::string& error) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video failed: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                                   SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("window failed: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("GL ES 3.0 context failed: ") + SDL_GetError();
      return false;
    }
    SDL_GL_SetSwapInterval(1);
    return true;
  }

  unsigned ScreenFramebuffer() override { return 0; }
  void DrawableSize(int& width, int& height) override {
    SDL_GL_GetDrawableSize(window_, &width, &height);
  }
  void ResizeScreen(int, int) override {}
  void Present() override { SDL_GL_SwapWindow(window_); }

  bool PumpEvents(Engine& engine) override {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    auto flipY = [&](float y) { return static_cast<float>(windowHeight) - y; };
    SDL_Event event;
    bool keepRunning = true;
    while (SDL_PollEvent(&event)) {
      InputEvent input;
      switch (event.type) {
        case SDL_QUIT: keepRunning = false; continue;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (event.button.which == SDL_TOUCH_MOUSEID) continue;
          input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                         : InputEvent::Type::PointerUp;
          input.button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : 2;
          input.position = {static_cast<float>(event.button.x), flipY(event.button.y)};
          break;
        case SDL_MOUSEMOTION:
          if (event.motion.which == SDL_TOUCH_MOUSEID) continue;
          input.type = InputEvent::Type::PointerMove;
          input.position = {static_cast<float>(event.motion.x), flipY(event.motion.y)};
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
          // Finger coordinates are 0..1 of the window.
          input.type = event.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                       : event.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                    : InputEvent::Type::TouchMove;
          input.fingerId = static_cast<int>(event.tfinger.fingerId);
          input.position = {event.tfinger.x * windowWidth, (1.0f - event.tfinger.y) * windowHeight};
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (event.key.repeat) continue;
          input.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown
                                                 : InputEvent::Type::KeyUp;
          input.key = MapKey(event.key.keysym.sym);
          if (input.key == KeyCode::None) continue;
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            ScreenInfo& screen = engine.Screen();
            screen.width = event.window.data1;
            screen.height = event.window.data2;
            screen.safeX = screen.safeY = 0;
            screen.safeWidth = static_cast<float>(screen.width);
            screen.safeHeight = static_cast<float>(screen.height);
          }
          continue;
        default: continue;
      }
      engine.QueueInput(input);
    }
    return keepRunning;
  }

 private:
  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeWindowBackend(std::string title) {
  return std::make_unique<WindowBackend>(std::move(title));
}

}  // namespace platform
