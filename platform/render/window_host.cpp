#include "platform/render/window_host.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/storage/player_prefs.h"

namespace platform {

WindowHost::WindowHost(WindowSettings settings, bool sizeGiven)
    : settings_(std::move(settings)),
      sizeGiven_(sizeGiven),
      engine_(std::make_unique<platform::Engine>()) {
  const WindowPlacement& placement = settings_.placement;
  engine_->Screen().width = placement.width;
  engine_->Screen().height = placement.height;
  engine_->Screen().safeWidth = static_cast<float>(placement.width);
  engine_->Screen().safeHeight = static_cast<float>(placement.height);
}

WindowHost::~WindowHost() = default;

std::optional<WindowPlacement> WindowHost::RememberedPlacement() {
  int stored = 0;
  for (const char* key : kPlacementKeys) stored += PlayerPrefs::HasKey(key) ? 1 : 0;
  if (stored == 0) return std::nullopt;
  if (stored != static_cast<int>(kPlacementKeys.size())) {
    Log::Warning("Window: the stored window placement in " + PlayerPrefs::File().string() +
                 " is incomplete; opening at the default place");
    return std::nullopt;
  }
  WindowPlacement placement;
  placement.x = PlayerPrefs::GetInt(kPlacementKeys[0]);
  placement.y = PlayerPrefs::GetInt(kPlacementKeys[1]);
  placement.width = PlayerPrefs::GetInt(kPlacementKeys[2]);
  placement.height = PlayerPrefs::GetInt(kPlacementKeys[3]);
  placement.positioned = true;
  for (int i : {2, 3}) {
    const int side = i == 2 ? placement.width : placement.height;
    if (side < kMinSide || side > kMaxSide) {
      Log::Warning(std::string("Window: the stored ") + kPlacementKeys[i] + " " +
                   std::to_string(side) + " in " + PlayerPrefs::File().string() + " is outside " +
                   std::to_string(kMinSide) + ".." + std::to_string(kMaxSide) +
                   "; opening at the default place");
      return std::nullopt;
    }
  }
  return placement;
}

void WindowHost::RememberPlacement(const WindowPlacement& placement) {
  if (!placement.positioned) return;
  PlayerPrefs::SetInt(kPlacementKeys[0], placement.x);
  PlayerPrefs::SetInt(kPlacementKeys[1], placement.y);
  PlayerPrefs::SetInt(kPlacementKeys[2], placement.width);
  PlayerPrefs::SetInt(kPlacementKeys[3], placement.height);
}

WindowHost::StartResult WindowHost::Start(std::string* why) {
  if (window_) return StartResult::Started;
  std::string found;
  if (!WindowDisplayAvailable(found)) {
    if (why) *why = found;
    return StartResult::NoDisplay;
  }
  WindowSettings settings = settings_;
  if (std::optional<WindowPlacement> remembered = RememberedPlacement()) {
    settings.placement.x = remembered->x;
    settings.placement.y = remembered->y;
    settings.placement.positioned = true;
    if (!sizeGiven_) {
      settings.placement.width = remembered->width;
      settings.placement.height = remembered->height;
    }
  }
  const int width = settings.placement.width, height = settings.placement.height;
  std::unique_ptr<WindowBackend> backend = MakeWindowBackend(std::move(settings));
  WindowBackend* window = backend.get();
  if (!GraphicsDevice::Start(std::move(backend), BackendKind::Window, width, height) ||
      GraphicsDevice::Backend() != window) {
    return StartResult::NoContext;
  }
  window_ = window;
  window_->SetMinimumScreenSize(settings_.minimumSide, settings_.minimumSide);
  RenderPipeline::Install(*engine_);
  return StartResult::Started;
}

bool WindowHost::LoadScene(const std::string& name) {
  return engine_->Scenes().LoadNow(name, engine_->GetWorld());
}

bool WindowHost::RunFrame() {
  if (!window_ || engine_->QuitRequested()) return false;
  if (!window_->PumpEvents(*engine_)) {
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
  if (!window_) {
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
  RememberPlacement(window_->WindowedPlacement());
  return 0;
}

}  // namespace platform
