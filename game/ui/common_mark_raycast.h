// An invisible UI graphic that only serves as a touch target: it draws nothing, yet pointer
// raycasts over its rect hit it, so it takes touches from the elements behind it.
#pragma once

#include <memory>

#include "platform/ui/graphic.h"

namespace game {

class CommonMarkRaycast : public platform::Graphic {
 public:
  CommonMarkRaycast() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

 protected:
  void OnPopulateMesh(platform::VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace game
