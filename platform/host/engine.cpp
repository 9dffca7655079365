#include "platform/host/engine.h"

#include <algorithm>

namespace platform {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine()
    : tweens_(std::make_unique<TweenManager>(clock_)),
      world_(std::make_unique<World>(clock_)),
      previous_(currentEngine) {
  currentEngine = this;
  World::SetCurrent(world_.get());
}

Engine::~Engine() {
  // Objects are destroyed while the engine is still current, so their hooks can reach it.
  tweens_->KillAll(false);
  world_.reset();
  // Newest first, after the objects that may refer to them are gone.
  while (!systems_.empty()) systems_.pop_back();
  tweens_.reset();
  currentEngine = previous_;
  World::SetCurrent(previous_ ? &previous_->GetWorld() : nullptr);
}

Engine* Engine::Current() { return currentEngine; }

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back(std::make_shared<PhaseHook>(PhaseHook{id, phase, std::move(hook)}));
  return id;
}

void Engine::RemovePhaseHook(int id) {
  std::erase_if(hooks_, [id](const std::shared_ptr<PhaseHook>& h) {
    if (h->id != id) return false;
    h->removed = true;  // a phase walking its copy of the list skips it from now on
    return true;
  });
}

void Engine::RunPhase(FramePhase phase) {
  // A copy: a hook may add or remove hooks. Hooks added now wait for the next walk; hooks
  // removed now are not called again.
  std::vector<std::shared_ptr<PhaseHook>> hooks = hooks_;
  for (const std::shared_ptr<PhaseHook>& h : hooks) {
    if (h->phase == phase && !h->removed) h->hook();
  }
}

void Engine::Frame(float unscaledSeconds) {
  clock_.Advance(unscaledSeconds);
  std::vector<InputEvent> events;
  events.swap(pendingInput_);
  input_.BeginFrame(events, clock_.unscaledDeltaTime);
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::UiPointer);
  RunPhase(FramePhase::ColliderPointer);
  world_->RunStarts();
  world_->RunUpdates();
  world_->Routines().RunDue();
  tweens_->Update();
  world_->RunLateUpdates();
  fixedAccumulator_ += clock_.deltaTime;
  // A bounded number of fixed steps per frame, so a long frame cannot spiral.
  for (int steps = 0; fixedAccumulator_ >= clock_.fixedDeltaTime && steps < 8; ++steps) {
    fixedAccumulator_ -= clock_.fixedDeltaTime;
    clock_.fixedTime += clock_.fixedDeltaTime;
    RunPhase(FramePhase::FixedStep);
  }
  fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(clock_.fixedDeltaTime));
  RunPhase(FramePhase::Render);
  world_->Routines().RunEndOfFrame();
  world_->RunDeferredDestruction();
  scenes_.ApplyPending(*world_);
  world_->FreeDestroyed();
}

void Engine::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  world_->Quit();
}

bool LoadScene(const std::string& name) {
  Engine* engine = Engine::Current();
  return engine != nullptr && engine->Scenes().RequestLoad(name);
}

}  // namespace platform
