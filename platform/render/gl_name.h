// A GL object name tied to the context generation it was made in. After the context is shut
// down the name is forgotten, never deleted in a context that did not make it.
#pragma once

#include "platform/render/graphics_device.h"

namespace platform {

struct GlName {
  unsigned name = 0;
  int generation = 0;

  // The name if it belongs to the running context, else 0 (and forgets a stale one).
  unsigned Current() {
    if (name != 0 && (generation != GraphicsDevice::Generation() || !GraphicsDevice::IsStarted())) {
      name = 0;
    }
    return name;
  }
  void Set(unsigned value) {
    name = value;
    generation = GraphicsDevice::Generation();
  }
};

}  // namespace platform
