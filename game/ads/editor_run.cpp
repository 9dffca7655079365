/*
 * Answers from the override when one is set, else false on Android and the development-build flag
 * elsewhere.
 */
#include "game/ads/editor_run.h"

#include "platform/app/app.h"

namespace game {

bool EditorRun::IsActive() {
  if (override_) return *override_;
#if defined(__ANDROID__)
  return false;
#else
  return platform::App::IsDevelopmentBuild();
#endif
}

void EditorRun::Override(std::optional<bool> active) {
  override_ = active;
}

}  // namespace game
