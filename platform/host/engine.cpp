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

Engine* Engine::Current() {
  return currentEngine;
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back(std::make_shared<PhaseHook>(PhaseHook{id, phase, std::move(hook)}));
  return id;
}

void Engine::RemovePhaseHook(int id) {
  for (const std::shared_ptr<PhaseHook>& h : hooks_) {
    if (h->id == id) h->removed = true;  // a phase walking the list skips it from now on
  }
  if (walkingHooks_ == 0) {
    std::erase_if(hooks_, [](const std::shared_ptr<PhaseHook>& h) { return h->removed; });
  }
}

void Engine::RunPhase(FramePhase phase) {
  // Walked by index without copying the list: hooks added during the walk are appended and
  // wait for the next walk; hooks removed during it are skipped and erased afterwards.
  ++walkingHooks_;
  const size_t count = hooks_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<PhaseHook> h = hooks_[i];  // keeps the hook alive while it runs
    if (h->phase == phase && !h->removed) h->hook();
  }
  if (--walkingHooks_ == 0) {
    std::erase_if(hooks_, [](const std::shared_ptr<PhaseHook>& h) { return h->removed; });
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
