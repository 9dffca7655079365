// The engine: one world, its clock, input, scenes, routines and tweens, and the frame.
//
// A host (the window app or the headless host) owns the engine and calls Frame() once per
// frame with the real or virtual time that passed. While an engine exists it is the current
// one, which the static facades (Time, Input, LoadScene, Destroy, Tweens) use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/lifecycle.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/frame_clock.h"
#include "platform/tween/tween_manager.h"

namespace platform {

struct ScreenInfo {
  int width = 1080;
  int height = 1920;
  // Safe area in pixels, bottom-left origin; defaults to the whole screen.
  float safeX = 0, safeY = 0, safeWidth = 1080, safeHeight = 1920;
  float dpi = 440.0f;
};

class Engine;

// A platform system that the engine owns (physics, ...), made on first use. Systems outlive every
// scene object: the engine destroys its world first, so components may leave a system in their
// disable and destruction hooks. A system type is constructible from the Engine that owns it.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that owns the running world, or null.
  static Engine* Current();

  World& GetWorld() { return *world_; }
  FrameClock& Clock() { return clock_; }
  const FrameClock& Clock() const { return clock_; }
  InputState& Input() { return input_; }
  SceneManager& Scenes() { return scenes_; }
  TweenManager& Tweens() { return *tweens_; }
  ScreenInfo& Screen() { return screen_; }

  // Input for the next frame; applied at its start.
  void QueueInput(const InputEvent& event) { pendingInput_.push_back(event); }

  // A platform system's step at a point of the frame (lifecycle.h). Returns an id to remove it.
  int AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int id);

  // The engine's system of type T, made now if it has none; FindSystem does not make one.
  template <class T>
  T& System() {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    if (T* found = FindSystem<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& system = *made;
    systems_.push_back(std::move(made));
    return system;
  }
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // Runs one frame that took `unscaledSeconds`.
  void Frame(float unscaledSeconds);

  // Tells every awake component the app is quitting and marks the engine as done.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

 private:
  void RunPhase(FramePhase phase);

  struct PhaseHook {
    int id;
    FramePhase phase;
    std::function<void()> hook;
    bool removed = false;
  };

  FrameClock clock_;
  InputState input_;
  SceneManager scenes_;
  ScreenInfo screen_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<World> world_;
  std::vector<InputEvent> pendingInput_;
  std::vector<std::shared_ptr<PhaseHook>> hooks_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  int nextHookId_ = 1;
  int walkingHooks_ = 0;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

// Loads a registered scene at the end of the frame (SceneManager::RequestLoad).
bool LoadScene(const std::string& name);

}  // namespace platform
