// The headless host: runs the engine's frame loop with a fixed time step on a virtual clock, at
// a screen size the caller chooses, with injected input. Nothing sleeps and nothing reads the
// wall clock, so a run is the same every time.
//
//   HeadlessHost host({.width = 1080, .height = 1920});
//   host.Engine().Scenes().Register("mainGame", BuildMainGame);
//   host.LoadScene("mainGame");
//   host.PointerDown({540, 960});
//   host.Step(10);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/engine.h"

namespace platform {

struct HostSettings {
  int width = 1080;
  int height = 1920;
  float timeStep = 1.0f / 60.0f;
  uint32_t seed = 1;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HostSettings settings = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  platform::Engine& Engine() { return *engine_; }
  const HostSettings& Settings() const { return settings_; }

  // Builds a registered scene at once, before the next frame.
  bool LoadScene(const std::string& name);

  void Step(int frames = 1);
  // Steps until `done` holds after a frame, at most `maxFrames`; true if it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  // Steps whole frames until at least `seconds` of virtual time have passed.
  void StepSeconds(double seconds);

  // Input for the next frame. Positions are pixels with the origin at the bottom left. The
  // pointer calls drive mouse button 0 and finger 0 together, as a touch screen does.
  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp(Vector2 position);
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);

  void SetScreenSize(int width, int height);
  void SetSafeArea(float x, float y, float width, float height);

 private:
  HostSettings settings_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace platform
