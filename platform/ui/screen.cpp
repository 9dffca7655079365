/*
 * Reads the screen values from the current engine on every call, caching nothing, and falls back
 * to a default ScreenInfo when no engine exists.
 */
#include "platform/ui/screen.h"

#include "platform/host/engine.h"

namespace platform {
namespace {
ScreenInfo Info() {
  Engine* engine = Engine::Current();
  return engine ? engine->Screen() : ScreenInfo{};
}
}  // namespace

int Screen::Width() {
  return Info().width;
}
int Screen::Height() {
  return Info().height;
}
Rect Screen::SafeArea() {
  ScreenInfo s = Info();
  return Rect(s.safeX, s.safeY, s.safeWidth, s.safeHeight);
}
float Screen::Dpi() {
  return Info().dpi;
}

}  // namespace platform
