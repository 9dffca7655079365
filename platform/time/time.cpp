/*
 * Looks up the current engine's clock afresh on each call; with no engine the getters give 1 for
 * the time scale, 0.02 for the fixed step and 0 for the rest.
 */
#include "platform/time/time.h"

#include <algorithm>

#include "platform/host/engine.h"

namespace platform {
namespace {
const FrameClock* Clock() {
  Engine* engine = Engine::Current();
  return engine ? &engine->Clock() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
  return Clock() ? Clock()->deltaTime : 0.0f;
}
float Time::UnscaledDeltaTime() {
  return Clock() ? Clock()->unscaledDeltaTime : 0.0f;
}
double Time::ScaledTime() {
  return Clock() ? Clock()->scaledTime : 0.0;
}
double Time::UnscaledTime() {
  return Clock() ? Clock()->unscaledTime : 0.0;
}
float Time::TimeScale() {
  return Clock() ? Clock()->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
  // Negative scales become 0, which stops scaled time. This frame's deltaTime stays as it is; the
  // next Advance uses the new scale.
  if (Engine* engine = Engine::Current()) engine->Clock().timeScale = std::max(scale, 0.0f);
}
float Time::FixedDeltaTime() {
  return Clock() ? Clock()->fixedDeltaTime : 0.02f;
}
uint64_t Time::FrameCount() {
  return Clock() ? Clock()->frameCount : 0;
}

}  // namespace platform
