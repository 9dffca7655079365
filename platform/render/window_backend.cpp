// The play backend: a resizable SDL window with an ES 3.0 context. Its events go through the
// SDL input translator (the mouse acts as a touch; synthetic copies are dropped).
#include "platform/render/window_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl.h"
#include "platform/render/png_codec.h"

namespace platform {
namespace {

// Window icons beyond this side are refused: desktops show them at 256 px at most.
constexpr int kMaxIconSide = 1024;

// SDL returns null while no video driver is running; a std::string must not be built from null, so
// that case becomes an empty name.
std::string CurrentDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

// True when SDL_VIDEODRIVER (the variable or the hint) names `driver` among its choices.
bool DriverAskedFor(const std::string& driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked == nullptr) return false;
  std::string list = asked;
  size_t start = 0;
  // Without a further comma, find returns npos and min clamps it to the list's end. For
  // "x11,dummy" the loop tests [0, 3), then [4, 9), and stops as start becomes 10.
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver.c_str()) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The icon's pixels as an SDL surface (top row first, RGBA); null, logged, when unreadable.
SDL_Surface* LoadIcon(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Window: no icon at " + file.string() + " (the window keeps the default icon)");
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this a variable; without them it would
  // parse as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  DecodedImage image;
  std::string error;
  if (!DecodeImage(bytes.data(), bytes.size(), kMaxIconSide, image, error)) {
    Log::Warning("Window: the icon " + file.string() + " cannot be read: " + error);
    return nullptr;
  }
  // The caller owns the surface and has to free it. SDL_PIXELFORMAT_RGBA32 means r, g, b, a in
  // memory order on any endianness, which the byte writes below rely on.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  auto* rows = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < image.height; ++y) {
    // Decoded rows run from the bottom up and SDL's from the top down: in an image 32 high, target
    // row 0 takes source row 31.
    const uint8_t* source = image.pixels.data() + static_cast<size_t>(image.height - 1 - y) *
                                                      image.width * image.channels;
    // The pitch is in bytes and may include padding, so it can exceed width * 4.
    uint8_t* target = rows + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < image.width; ++x) {
      for (int c = 0; c < 3; ++c) target[x * 4 + c] = source[x * image.channels + c];
      target[x * 4 + 3] = image.channels == 4 ? source[x * 4 + 3] : 255;
    }
  }
  return surface;
}

// True when at least a corner of the window (64 x 64 px, enough to grab it) lies on a display.
bool OnSomeDisplay(const WindowPlacement& placement) {
  // Only the top-left corner is tested, and any overlap counts. With a single display starting at
  // x = 0, a window at x = -30 passes, but one at x = -100 fails even if most of it would be
  // visible.
  const SDL_Rect grip{placement.x, placement.y, std::min(placement.width, 64),
                      std::min(placement.height, 64)};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_HasIntersection(&grip, &bounds)) return true;
  }
  return false;
}

// Owns the window, its GL context and one start of SDL's video subsystem. Create has to succeed
// before the window is presented or its events are pumped. The placement in settings_ serves
// twice: it says where the window opens, and afterwards it records the latest windowed size and
// position.
class SdlWindowBackend final : public WindowBackend {
 public:
  explicit SdlWindowBackend(WindowSettings settings) : settings_(std::move(settings)) {}
  // Teardown runs in the reverse order of creation, and each test covers a Create that stopped
  // partway.
  ~SdlWindowBackend() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Create(int width, int height, std::string& error) override {
    // SDL reads the window class when its video starts.
    if (!settings_.appId.empty()) {
      // The last argument 0 leaves a value already present in the environment untouched.
      setenv("SDL_VIDEO_X11_WMCLASS", settings_.appId.c_str(), 0);
      setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings_.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video failed: ") + SDL_GetError();
      return false;
    }
    // Set straight after the start, so the destructor balances it even when the window or context
    // fails later.
    videoStarted_ = true;
    // These attributes have to be set before SDL_CreateWindow, because SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    WindowPlacement& placement = settings_.placement;
    // The requested size replaces the remembered one before the display test, which uses it.
    placement.width = width;
    placement.height = height;
    if (placement.positioned && !OnSomeDisplay(placement)) {
      Log::Info("Window: the remembered position (" + std::to_string(placement.x) + ", " +
                std::to_string(placement.y) + ") lies off every display; centring the window");
      placement.positioned = false;
    }
    const int x = placement.positioned ? placement.x : SDL_WINDOWPOS_CENTERED;
    const int y = placement.positioned ? placement.y : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow(settings_.title.c_str(), x, y, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("window failed: ") + SDL_GetError();
      return false;
    }
    if (!settings_.iconFile.empty()) {
      // An unreadable icon does not fail Create. SDL keeps its own copy of the pixels, so the
      // surface can be freed at once.
      if (SDL_Surface* icon = LoadIcon(settings_.iconFile)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
      }
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("GL ES 3.0 context failed: ") + SDL_GetError();
      return false;
    }
    // Asks for presents in step with the display's refresh; the result is ignored, so a driver
    // that refuses does not fail Create.
    SDL_GL_SetSwapInterval(1);
    // Records where the window really opened, so WindowedPlacement has a position even if the
    // player never moves it.
    NoteWindowedPlacement();
    return true;
  }

  // Name 0 is the GL default framebuffer, here the window itself.
  unsigned ScreenFramebuffer() override { return 0; }
  void DrawableSize(int& width, int& height) override {
    SDL_GL_GetDrawableSize(window_, &width, &height);
  }
  // The screen size follows the window, so a requested size has no effect here.
  void ResizeScreen(int, int) override {}
  void SetMinimumScreenSize(int width, int height) override {
    if (window_) SDL_SetWindowMinimumSize(window_, width, height);
  }
  void Present() override { SDL_GL_SwapWindow(window_); }
  // The two states are tracked apart because returning to the foreground does not by itself mean
  // that a hidden window is shown.
  bool Visible() const override { return !hidden_ && !background_; }
  // With a null event SDL only waits and leaves the event queued, so PumpEvents still receives it.
  void WaitForEvent(int milliseconds) override { SDL_WaitEventTimeout(nullptr, milliseconds); }

  WindowPlacement WindowedPlacement() const override { return settings_.placement; }
  bool IsFullscreen() const override {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  void SetFullscreen(bool fullscreen) override {
    if (fullscreen == IsFullscreen()) return;
    // This has to come before the switch, since NoteWindowedPlacement ignores a fullscreen window.
    if (fullscreen) NoteWindowedPlacement();
    // The desktop variant keeps the display's current mode, and 0 returns to a window. A failure
    // is only logged; IsFullscreen asks SDL each time, so no stored flag can go stale.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warning(std::string("Window: fullscreen could not be ") +
                   (fullscreen ? "entered: " : "left: ") + SDL_GetError());
    }
  }

  bool PumpEvents(Engine& engine) override {
    // Sizes are taken once, before the queue is drained, so a resize met in the loop reaches the
    // engine's screen on the next call. On a display scaled by 2, a 1280 x 720 window may have a
    // 2560 x 1440 drawable; the translator gets both sizes.
    SdlViewSize size;
    SDL_GetWindowSize(window_, &size.windowWidth, &size.windowHeight);
    SDL_GL_GetDrawableSize(window_, &size.screenWidth, &size.screenHeight);
    // The engine's screen is the drawable: layout, input and the viewport share its pixels.
    ScreenInfo& screen = engine.Screen();
    // The safe area is reset to the full screen only when the size changes; otherwise its present
    // values stay.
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
        // The loop goes on after a quit request, so the rest of the queue is still handled before
        // false is returned.
        keepRunning = false;
        continue;
      }
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_MOVED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        NoteWindowedPlacement();
      }
      // Handled before translation, so the key press that toggles fullscreen never reaches the
      // game as input.
      if (IsFullscreenToggle(event)) {
        SetFullscreen(!IsFullscreen());
        continue;
      }
      if (Lifecycle(event)) continue;
      // The vector is reused for every SDL event; clearing it keeps earlier input from being
      // queued twice.
      events.clear();
      input_.Translate(event, size, events);
      for (const InputEvent& input : events) engine.QueueInput(input);
    }
    return keepRunning;
  }

 private:
  static bool IsFullscreenToggle(const SDL_Event& event) {
    // Key repeats are ignored, or holding F11 would flip the mode again and again.
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
  }

  // Keeps the size and position while the window is neither fullscreen nor maximised, so the next
  // run opens as the player last arranged it.
  void NoteWindowedPlacement() {
    // A minimised window is skipped as well, so the last normal arrangement survives it.
    if (SDL_GetWindowFlags(window_) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
      return;
    }
    WindowPlacement& placement = settings_.placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.width, &placement.height);
    // Marks x and y as known: a later Create given this placement uses them instead of centring,
    // provided they lie on a display.
    placement.positioned = true;
  }

  WindowSettings settings_;

  // The window's visibility and the app's trips to the background; true when the event was one
  // of them. Sound stops while the app is in the background and resumes when it is back.
  bool Lifecycle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_APP_WILLENTERBACKGROUND:
        background_ = true;
        // There may be no audio engine at this moment; the flag changes either way.
        if (AudioEngine* audio = AudioEngine::Current()) audio->SetDevicePaused(true);
        return true;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        if (AudioEngine* audio = AudioEngine::Current()) audio->SetDevicePaused(false);
        return true;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_MINIMIZED:
            hidden_ = true;
            break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            hidden_ = false;
            break;
          default:
            break;
        }
        return false;  // the input translator sees window events too (sizes, focus)
      default:
        return false;
    }
  }

  std::string title_;
  bool hidden_ = false;
  bool background_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  SdlInputTranslator input_;
};

}  // namespace

// No window opens here; that happens in Create.
std::unique_ptr<WindowBackend> MakeWindowBackend(WindowSettings settings) {
  return std::make_unique<SdlWindowBackend>(std::move(settings));
}

// Starts SDL video briefly to learn which driver it picks. `why` is filled on success too, with
// the driver's name.
bool WindowDisplayAvailable(std::string& why) {
#if defined(__EMSCRIPTEN__)
  // The page's canvas is the display.
  why = "video driver 'emscripten'";
  return true;
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("SDL video failed: ") + SDL_GetError();
    return false;
  }
  // The name has to be read before the subsystem stops, as SDL has no current driver afterwards.
  // SDL counts starts, so the quit below leaves video running if it was already up.
  const std::string driver = CurrentDriver();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  why = "video driver '" + driver + "'";
  // A driver that shows nothing counts only when it was asked for: "dummy" chosen by SDL alone
  // gives false, while SDL_VIDEODRIVER set to "dummy" gives true.
  const bool showsNothing = driver == "offscreen" || driver == "dummy" || driver.empty();
  return !showsNothing || DriverAskedFor(driver);
}

}  // namespace platform
