// Time of the current engine's frame. All zero when no engine runs.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  // Scaled seconds of this frame (capped at 1/3 s before scaling).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Scaled and unscaled clocks since the engine started.
  static double ScaledTime();
  static double UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static uint64_t FrameCount();
};

}  // namespace platform
