// The skin queries of the neutral head, as a cached resource ("content/head_surface"), so the
// generators that sit things on the skin share one.
#pragma once

#include <memory>

#include "game/content/head_generator.h"
#include "platform/core/object.h"

namespace game::content {

class FaceSurfaceAsset : public platform::Object {
 public:
  explicit FaceSurfaceAsset(const platform::Mesh& head)
      : platform::Object("HeadSurface"), surface_(head) {}
  const FaceSurface& Surface() const { return surface_; }

 private:
  FaceSurface surface_;
};

}  // namespace game::content
