// The play host: a resizable portrait window (9:16 by default) with the GL context, the engine
// and its frame loop on real time. The mouse acts as a touch (see sdl_input.h).
//
//   WindowHost host;
//   if (!host.Start()) return 1;              // logs why there is no window or context
//   host.Engine().Scenes().Register("mainGame", BuildMainGame);
//   host.LoadScene("mainGame");
//   return host.Run();                        // until the window closes or the engine quits
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/engine.h"

namespace platform {

class WindowHost {
 public:
  explicit WindowHost(int width = 540, int height = 960);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window, makes the context and hooks rendering into the frame. False (logged)
  // when either cannot be had.
  bool Start();
  platform::Engine& Engine() { return *engine_; }
  bool LoadScene(const std::string& name);
  // Runs frames until the window is closed or the engine quits; returns the exit status.
  int Run();
  // Runs one frame on real time: the window's events, the frame, its drawing. False once the
  // window was closed or the engine quit (or before a successful Start). The browser, which
  // owns the loop there, calls this once per animation frame.
  bool RunFrame();

 private:
  int width_, height_;
  std::unique_ptr<platform::Engine> engine_;
  bool started_ = false;
  uint64_t lastCounter_ = 0;  // the performance counter at the last frame; 0 before the first
};

}  // namespace platform
