// The page around the browser build: its address, its viewport, its storage and the markers
// its tests read. Only the browser build (Emscripten) implements these; the desktop builds
// neither call nor link them.
//
// Sizes are CSS pixels unless they say device pixels; the device pixel ratio converts.
#pragma once

#include <string>
#include <string_view>

namespace platform::web {

// The value of `name` in the page address's query ("?autoplay=1&levels=2"); empty if absent.
std::string QueryParameter(std::string_view name);

struct Viewport {
  int cssWidth = 0, cssHeight = 0;  // the layout viewport
  float pixelRatio = 1.0f;          // device pixels per CSS pixel
  // The safe-area insets (CSS env(safe-area-inset-*)), in CSS pixels.
  float insetTop = 0, insetRight = 0, insetBottom = 0, insetLeft = 0;
};
Viewport ReadViewport();

// Sets a marker on the page: the attribute data-<key> of <body>, and a console line
// "browsalon: <key>=<value>", so a test can wait for either.
void MarkPage(std::string_view key, std::string_view value);

// Marks the first drawn frame: data-first-frame holds the milliseconds since the page's
// navigation began (performance.now()).
void MarkFirstFrame();

// Mounts the persistent folder `path` over IndexedDB and fills it from there; `ready` runs once
// its files are in place (or at once, with a warning on the console, when IndexedDB is not
// available: the game then runs without saving). Every finished file write syncs it back.
void MountPersistentFolder(const std::string& path, void (*ready)());

}  // namespace platform::web
