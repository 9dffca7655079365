// The frame clock: scaled and unscaled time of the running engine.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct FrameClock {
  // Longest scaled frame step; a stall longer than this does not make the game jump ahead.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  double scaledTime = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0.0;
  uint64_t frameCount = 0;

  // Starts a new frame that took `unscaledSeconds` of real (or virtual) time.
  void Advance(float unscaledSeconds) {
    unscaledSeconds = std::max(unscaledSeconds, 0.0f);
    ++frameCount;
    unscaledDeltaTime = unscaledSeconds;
    unscaledTime += unscaledSeconds;
    deltaTime = std::min(unscaledSeconds, kMaxDeltaTime) * timeScale;
    scaledTime += deltaTime;
  }
};

}  // namespace platform
