// Where the GL context comes from: a window for play, or an offscreen surface for headless runs.
// Both give the same ES 3.0 context; the renderer does not know which one it draws for.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Engine;

enum class BackendKind {
  Window,     // a resizable SDL window; mouse events act as touches
  Offscreen,  // SDL's offscreen video driver (Mesa, no display); the screen is a framebuffer
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Creates the context for a screen of `width` x `height` pixels. On failure returns false and
  // sets `error` to what went wrong.
  virtual bool Create(int width, int height, std::string& error) = 0;
  // The framebuffer that stands for the screen, bound with its size (at least 1x1).
  virtual unsigned ScreenFramebuffer() = 0;
  // The screen framebuffer's size in pixels (the window's drawable size, which may exceed the
  // window size that layout and input use on high-density displays).
  virtual void DrawableSize(int& width, int& height) = 0;
  // Makes the screen framebuffer `width` x `height` (offscreen: reallocates; window: no-op).
  virtual void ResizeScreen(int width, int height) = 0;
  // Keeps the user from making the screen smaller than this (window: its minimum size;
  // offscreen: nothing, the host sets the size).
  virtual void SetMinimumScreenSize(int /*width*/, int /*height*/) {}
  // Shows the finished frame (window: swaps buffers; offscreen: nothing to show).
  virtual void Present() = 0;
  // Moves the window's events into the engine's input queue and screen size. Returns false when
  // the user asked to quit. The offscreen backend has no events and returns true.
  virtual bool PumpEvents(Engine& engine) = 0;
  // False while nothing of the screen can be seen (the window hidden or minimised, the app in
  // the background): the host then draws no frames.
  virtual bool Visible() const { return true; }
  // Sleeps until an event arrives or `milliseconds` pass (offscreen: returns at once).
  virtual void WaitForEvent(int milliseconds) { (void)milliseconds; }
};

std::unique_ptr<RenderBackend> MakeOffscreenBackend();

}  // namespace platform
