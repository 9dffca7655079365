// The screen of the running app: size in pixels, the safe area and the pixel density, as the
// host reports them (the headless host sets them with SetScreenSize / SetSafeArea). Without a
// running engine: 1080 x 1920, safe area the whole screen.
#pragma once

#include "platform/math/rect.h"

namespace platform {

class Screen {
 public:
  Screen() = delete;
  static int Width();
  static int Height();
  // Pixels, bottom-left origin.
  static Rect SafeArea();
  static float Dpi();
};

}  // namespace platform
