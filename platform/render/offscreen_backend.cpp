// The headless backend: SDL's offscreen video driver gives an EGL context on Mesa without a
// display. Its window surface is not used; the screen is a framebuffer of our own, sized to
// the engine's screen, so reads of the screen have exactly the screen's pixels.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/frame_fences.h"
#include "platform/render/gl.h"
#include "platform/render/render_backend.h"

namespace platform {
namespace {

class OffscreenBackend final : public RenderBackend {
 public:
  ~OffscreenBackend() override {
    if (context_) {
      SDL_GL_MakeCurrent(window_, context_);
      fences_.Clear();
      DeleteScreen();
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Create(int width, int height, std::string& error) override {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software rasterizer draws on worker threads by default; the leak checker of
    // sanitizer builds, stopping every thread at exit, crashes now and then on them. Drawing on
    // the calling thread keeps the check reliable (unless the environment asks otherwise).
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    // Asked for by name: the default (or the dummy driver) has no GL.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video (offscreen driver) failed: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
    if (std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") !=
        "offscreen") {
      error = std::string("SDL chose the video driver '") +
              (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
              "', not 'offscreen'";
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("Brow Salon (offscreen)", 0, 0, 16, 16,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error = std::string("offscreen window failed: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("GL ES 3.0 context failed: ") + SDL_GetError();
      return false;
    }
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 30) {
      error = "the context is older than ES 3.0";
      return false;
    }
#endif
    ResizeScreen(width, height);
    return true;
  }

  unsigned ScreenFramebuffer() override {
    return framebuffer_;
  }
  void DrawableSize(int& width, int& height) override {
    width = width_;
    height = height_;
  }

  void ResizeScreen(int width, int height) override {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (framebuffer_ && width == width_ && height == height_) return;
    DeleteScreen();
    width_ = width;
    height_ = height;
    glGenRenderbuffers(2, renderbuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Nothing shows the frame: it is flushed, and at most kFramesInFlight of them wait to be
  // drawn (see FrameFences).
  void Present() override {
    glFlush();
    fences_.FrameDone();
  }
  bool PumpEvents(Engine&) override {
    return true;
  }

 private:
  void DeleteScreen() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (renderbuffers_[0]) glDeleteRenderbuffers(2, renderbuffers_);
    framebuffer_ = 0;
    renderbuffers_[0] = renderbuffers_[1] = 0;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  GLuint framebuffer_ = 0;
  GLuint renderbuffers_[2] = {0, 0};
  int width_ = 0, height_ = 0;
  // One frame drawn while the next is built: the rasterizer stays busy, and only one frame's
  // worth of queued draws is held.
  static constexpr int kFramesInFlight = 1;
  FrameFences fences_{kFramesInFlight};
};

}  // namespace

std::unique_ptr<RenderBackend> MakeOffscreenBackend() {
  return std::make_unique<OffscreenBackend>();
}

}  // namespace platform
