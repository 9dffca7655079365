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
  if (!GraphicsDevice::Backend()->Visible()) {
    // A hidden or minimised window draws nothing; the time away is not one long frame.
    lastCounter_ = now;
    return true;
  }
  if (lastCounter_ == 0) lastCounter_ = now;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const float seconds = static_cast<float>(static_cast<double>(now - lastCounter_) / frequency);
  lastCounter_ = now;
  engine_->Frame(seconds);  // renders and presents in the render phase
  return !engine_->QuitRequested();
}

int WindowHost::Run() {
  if (!started_) {
    Log::Error("WindowHost: Run before a successful Start");
    return 1;
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double frameSeconds = 1.0 / kFramesPerSecond;
  RenderBackend* backend = GraphicsDevice::Backend();
  for (;;) {
    const uint64_t start = SDL_GetPerformanceCounter();
    if (!RunFrame()) break;
    if (!backend->Visible()) {
      // Nothing can be seen: no CPU until the window is back (or a quarter second passes).
      backend->WaitForEvent(250);
      continue;
    }
    // With vsync the swap waits for the display; where it returns at once (no vsync, a virtual
    // display) the loop sleeps out the rest of the frame instead of spinning.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    if (spent < frameSeconds - 0.001) {
      SDL_Delay(static_cast<uint32_t>((frameSeconds - spent) * 1000.0));
    }
  }
  return 0;
}

}  // namespace platform
