/*
 * Connects the enabled canvases to the engine's frame through two phase hooks. Adding a canvas
 * installs them on the current engine; the pointer hook then lays out and passes input to the
 * event system, and the render hook lays out and calls the draw function. The canvas list, hook
 * ids and draw function share one static state that is not tied to a single engine.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/host/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace platform {
namespace {

struct State {
  std::vector<Canvas*> canvases;
  Engine* hookedEngine = nullptr;
  int renderHook = 0;
  int pointerHook = 0;
  std::function<void()> draw;
};

State& GetState() {
  static State state;
  return state;
}

void PointerPhase() {
  UiSystem::LayoutAll();
  Engine* engine = Engine::Current();
  if (engine != nullptr) {
    EventSystem::Current().Process(engine->Input(),
                                   static_cast<float>(engine->Clock().unscaledTime));
  }
}

// A hooked engine that is no longer current is only forgotten, not dereferenced, since it may be
// gone.
void Unhook(State& state) {
  // The engine being torn down still lists its hooks while its world is destroyed.
  if (state.hookedEngine != nullptr && Engine::Current() == state.hookedEngine) {
    state.hookedEngine->RemovePhaseHook(state.renderHook);
    state.hookedEngine->RemovePhaseHook(state.pointerHook);
  }
  state.hookedEngine = nullptr;
  state.renderHook = state.pointerHook = 0;
  EventSystem::Current().Reset();
}

void RenderPhase() {
  UiSystem::LayoutAll();
  if (GetState().draw) GetState().draw();
}

}  // namespace

const std::vector<Canvas*>& UiSystem::Canvases() {
  return GetState().canvases;
}

void UiSystem::LayoutAll() {
  for (Canvas* canvas : Canvas::RootCanvasesInOrder()) canvas->UpdateLayout();
}

void UiSystem::SetDrawHook(std::function<void()> draw) {
  GetState().draw = std::move(draw);
}

void UiSystem::Add(Canvas* canvas) {
  State& state = GetState();
  if (std::find(state.canvases.begin(), state.canvases.end(), canvas) != state.canvases.end()) {
    return;
  }
  state.canvases.push_back(canvas);
  Engine* engine = Engine::Current();
  // A different current engine takes the hooks over; later canvases on the same engine add none,
  // so each phase runs once a frame.
  if (engine != nullptr && state.hookedEngine != engine) {
    Unhook(state);
    state.hookedEngine = engine;
    state.pointerHook = engine->AddPhaseHook(FramePhase::UiPointer, PointerPhase);
    state.renderHook = engine->AddPhaseHook(FramePhase::Render, RenderPhase);
  }
}

void UiSystem::Remove(Canvas* canvas) {
  State& state = GetState();
  std::erase(state.canvases, canvas);
  // Clearing hookedEngine here lets the next Add install the hooks again. The draw function stays
  // set.
  if (state.canvases.empty()) Unhook(state);
}

}  // namespace platform
