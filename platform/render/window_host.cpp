#include "platform/render/window_host.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"

namespace platform {

WindowHost::WindowHost(int width, int height, int minimumSide)
    : width_(width),
      height_(height),
      minimumSide_(minimumSide),
      engine_(std::make_unique<platform::Engine>()) {
  engine_->Screen().width = width;
  engine_->Screen().height = height;
  engine_->Screen().safeWidth = static_cast<float>(width);
  engine_->Screen().safeHeight = static_cast<float>(height);
}

WindowHost::~WindowHost() = default;

bool WindowHost::Start() {
  if (started_) return true;
  if (!GraphicsDevice::Start(BackendKind::Window, width_, height_)) return false;
  if (RenderBackend* backend = GraphicsDevice::Backend()) {
    backend->SetMinimumScreenSize(minimumSide_, minimumSide_);
  }
  RenderPipeline::Install(*engine_);
  started_ = true;
  return true;
}

bool WindowHost::LoadScene(const std::string& name) {
  return engine_->Scenes().LoadNow(name, engine_->GetWorld());
}

int WindowHost::Run() {
  if (!started_) {
    Log::Error("WindowHost: Run before a successful Start");
    return 1;
  }
  RenderBackend* backend = GraphicsDevice::Backend();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  while (!engine_->QuitRequested()) {
    if (!backend->PumpEvents(*engine_)) {
      engine_->Quit();
      break;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>(static_cast<double>(now - last) / frequency);
    last = now;
    engine_->Frame(seconds);  // renders and presents in the render phase (vsync paces it)
  }
  return 0;
}

}  // namespace platform
