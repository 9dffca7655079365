// The play backend: a resizable SDL window with an ES 3.0 context. Its events go through the
// SDL input translator (the mouse acts as a touch; synthetic copies are dropped).
#include <SDL2/SDL.h>

#include "platform/host/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl.h"
#include "platform/render/render_backend.h"

namespace platform {
namespace {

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
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
  void SetMinimumScreenSize(int width, int height) override {
    if (window_) SDL_SetWindowMinimumSize(window_, width, height);
  }
  void Present() override { SDL_GL_SwapWindow(window_); }

  bool PumpEvents(Engine& engine) override {
    SdlViewSize size;
    SDL_GetWindowSize(window_, &size.windowWidth, &size.windowHeight);
    SDL_GL_GetDrawableSize(window_, &size.screenWidth, &size.screenHeight);
    // The engine's screen is the drawable: layout, input and the viewport share its pixels.
    ScreenInfo& screen = engine.Screen();
    if (screen.width != size.screenWidth || screen.height != size.screenHeight) {
      screen.width = size.screenWidth;
      screen.height = size.screenHeight;
      screen.safeX = screen.safeY = 0;
      screen.safeWidth = static_cast<float>(screen.width);
      screen.safeHeight = static_cast<float>(screen.height);
    }
    SDL_Event event;
    bool keepRunning = true;
    std::vector<InputEvent> events;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        keepRunning = false;
        continue;
      }
      events.clear();
      input_.Translate(event, size, events);
      for (const InputEvent& input : events) engine.QueueInput(input);
    }
    return keepRunning;
  }

 private:
  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  SdlInputTranslator input_;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeWindowBackend(std::string title) {
  return std::make_unique<WindowBackend>(std::move(title));
}

}  // namespace platform
