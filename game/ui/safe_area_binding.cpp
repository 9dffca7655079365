/*
 * Reads the platform's current safe area and compares it with the full screen size.
 */
#include "game/ui/safe_area_binding.h"

#include "platform/math/mathf.h"
#include "platform/ui/screen.h"

namespace game::Veltworks {

platform::Rect SafeAreaBinding::SafeArea() {
  return platform::Screen::SafeArea();
}

bool SafeAreaBinding::IsSafeAreaInserts() {
  using platform::Mathf::Approximately;
  const platform::Rect area = SafeArea();
  // All four must match: on a 1000 x 2000 screen, an area starting at y = 40 already fails.
  const bool fullScreen =
      Approximately(area.x, 0.0f) && Approximately(area.y, 0.0f) &&
      Approximately(area.width, static_cast<float>(platform::Screen::Width())) &&
      Approximately(area.height, static_cast<float>(platform::Screen::Height()));
  return !fullScreen;
}

}  // namespace game::Veltworks
