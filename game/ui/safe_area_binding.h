// The device's safe area: the part of the screen that no notch, rounded corner or gesture bar
// covers, in screen pixels with the origin at the bottom left.
#pragma once

#include "platform/math/rect.h"

namespace game::Veltworks {

class SafeAreaBinding {
 public:
  SafeAreaBinding() = delete;

  static platform::Rect SafeArea();
  // Whether the safe area leaves out any part of the screen: false when it starts at (0, 0) and
  // is as wide and as tall as the screen (each compared with a relative tolerance of one
  // millionth), true otherwise.
  static bool IsSafeAreaInserts();
};

}  // namespace game::Veltworks
