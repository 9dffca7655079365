// The play window: a resizable SDL window with the ES 3.0 context, its icon, its place on the
// desktop and its fullscreen state.
//
// F11 and Alt+Enter toggle fullscreen (the desktop's resolution, no mode change); those key
// presses are not passed on to the engine. The window's windowed placement is what a caller
// stores to open the next run in the same place: while fullscreen it stays the size and position
// the window had before.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/render_backend.h"

namespace platform {

// The window's size and top-left corner in desktop coordinates (window pixels, not drawable).
struct WindowPlacement {
  int x = 0, y = 0;
  int width = 540, height = 960;
  // False: centred on the first display. A remembered corner that leaves the window off every
  // display is centred instead.
  bool positioned = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct WindowSettings {
  std::string title = "Brow Salon";
  WindowPlacement placement;
  // A PNG for the window's icon; empty for SDL's default. One that cannot be read is logged and
  // the window opens without it.
  std::filesystem::path iconFile;
  // The desktop's name for the program (its desktop entry's id, "com.example.game"): the window
  // class on X11 and the app id on Wayland, by which the desktop ties the window to its menu
  // entry and icon. Empty leaves SDL's default (the executable's name). SDL_VIDEO_X11_WMCLASS or
  // SDL_VIDEO_WAYLAND_WMCLASS in the environment still win.
  std::string appId;
  // The window may not be resized below this many pixels on either side.
  int minimumSide = 1;
};

class WindowBackend : public RenderBackend {
 public:
  virtual WindowPlacement WindowedPlacement() const = 0;
  virtual bool IsFullscreen() const = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
};

std::unique_ptr<WindowBackend> MakeWindowBackend(WindowSettings settings);

// Whether a window can be shown: SDL's video starts and the driver it picks shows windows. The
// drivers that show nothing (offscreen, dummy) count only when SDL_VIDEODRIVER names them, so a
// machine without a display is told from one with. `why` gets the driver's name or SDL's error.
bool WindowDisplayAvailable(std::string& why);

}  // namespace platform
