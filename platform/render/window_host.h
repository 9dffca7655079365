// The play host: a resizable portrait window (9:16 by default) with the GL context, the engine
// and its frame loop on real time. The mouse acts as a touch (see sdl_input.h); F11 and Alt+Enter
// toggle fullscreen (window_backend.h).
//
//   WindowHost host(settings, sizeGiven);
//   if (host.Start() != WindowHost::StartResult::Started) return 1;
//   host.Engine().Scenes().Register("mainGame", BuildMainGame);
//   host.LoadScene("mainGame");
//   return host.Run();                        // until the window closes or the engine quits
//
// The window opens where the player left it: Run stores the windowed size and position in the
// preferences (kPlacementKeys) when it ends, and Start reads them back. A size given by the
// caller (sizeGiven) wins over the stored one; the stored position still applies. A stored set
// that is partial or out of range is reported and the window opens centred at the given size.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/engine.h"
#include "platform/render/window_backend.h"

namespace platform {

class WindowHost {
 public:
  enum class StartResult {
    Started,
    NoDisplay,  // no display to show a window on (see WindowDisplayAvailable); nothing opened
    NoContext,  // a display, but no window with an ES 3.0 context (logged)
  };

  // The preference keys of the remembered placement: x, y, width, height.
  static constexpr std::array<const char*, 4> kPlacementKeys = {"window.x", "window.y",
                                                                "window.width", "window.height"};
  // The window sizes a stored placement may have, per side in pixels.
  static constexpr int kMinSide = 64;
  static constexpr int kMaxSide = 8192;

  // The frame rate the loop holds when the swap does not wait for the display.
  static constexpr double kFramesPerSecond = 60.0;

  explicit WindowHost(WindowSettings settings = {}, bool sizeGiven = false);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Checks for a display, then opens the window, makes the context and hooks rendering into the
  // frame. `why` says what SDL found when the result is NoDisplay.
  StartResult Start(std::string* why = nullptr);
  platform::Engine& Engine() { return *engine_; }
  bool LoadScene(const std::string& name);
  // Runs frames until the window is closed or the engine quits; returns the exit status.
  int Run();
  // Runs one frame on real time: the window's events, the frame, its drawing. False once the
  // window was closed or the engine quit (or before a successful Start). The browser, which
  // owns the loop there, calls this once per animation frame.
  bool RunFrame();

  // The window, once started (null before).
  WindowBackend* Window() const { return window_; }

  // The placement stored in the preferences; nullopt when none is (a partial or bad one is
  // reported as a warning naming the key).
  static std::optional<WindowPlacement> RememberedPlacement();
  static void RememberPlacement(const WindowPlacement& placement);

 private:
  WindowSettings settings_;
  bool sizeGiven_;
  std::unique_ptr<platform::Engine> engine_;
  WindowBackend* window_ = nullptr;  // owned by GraphicsDevice
  uint64_t lastCounter_ = 0;  // the performance counter at the last frame; 0 before the first
};

}  // namespace platform
