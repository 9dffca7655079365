/*
 * Drives the engine on real time behind a window. The constructor tells the engine its screen
 * size, Start opens the graphics device and then hooks the pipeline into the engine, and RunFrame
 * pumps events, measures the time since the previous frame and steps the engine by it. Run repeats
 * RunFrame until that returns false. Frames are refused until Start has succeeded.
 */
#include "platform/render/window_host.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"

namespace platform {

WindowHost::WindowHost(int width, int height)
    : width_(width), height_(height), engine_(std::make_unique<platform::Engine>()) {
  engine_->Screen().width = width;
  engine_->Screen().height = height;
  engine_->Screen().safeWidth = static_cast<float>(width);
  engine_->Screen().safeHeight = static_cast<float>(height);
}

WindowHost::~WindowHost() = default;

bool WindowHost::Start() {
  // A repeated call succeeds without starting the device or installing the pipeline again.
  if (started_) return true;
  if (!GraphicsDevice::Start(BackendKind::Window, width_, height_)) return false;
  RenderPipeline::Install(*engine_);
  started_ = true;
  return true;
}

bool WindowHost::LoadScene(const std::string& name) {
  return engine_->Scenes().LoadNow(name, engine_->GetWorld());
}

bool WindowHost::RunFrame() {
  if (!started_ || engine_->QuitRequested()) return false;
  if (!GraphicsDevice::Backend()->PumpEvents(*engine_)) {
    engine_->Quit();
    return false;
  }
  const uint64_t now = SDL_GetPerformanceCounter();
  // With no earlier frame to measure from, the first step is 0 seconds long.
  if (lastCounter_ == 0) lastCounter_ = now;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const float seconds = static_cast<float>(static_cast<double>(now - lastCounter_) / frequency);
  lastCounter_ = now;
  engine_->Frame(seconds);  // renders and presents in the render phase (vsync paces it)
  return !engine_->QuitRequested();
}

int WindowHost::Run() {
  if (!started_) {
    Log::Error("WindowHost: Run before a successful Start");
    return 1;
  }
  while (RunFrame()) {
  }
  return 0;
}

}  // namespace platform
