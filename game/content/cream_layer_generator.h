// The cream layer over the worked brow (the brow on the right of the screen).
//
// A thin shell shaped on the skin with one blend shape, "Thicken", that raises it by up to
// 2.5 mm along the skin's normal into a soft, even cushion with rounded edges. The neutral shell
// lies kVeilLift over the skin, so the whole layer shows from the start: its material draws the
// parts not yet built up as a thin veil (its vertex colours say where), the built-up cushion
// solid.
//
// Frame: the layer is meant to sit, unrotated in position terms, at world (0.0251, 0.0072,
// 0.3742) with the head at (0, -0.01, 0.46) and yaw 180. Its object is turned by Euler (90, 0, 0)
// and scaled by kCreamScale, so its local +y points into the skin (world +z) and one local unit
// is 2.5 mm: a sponge pass that lifts vertices along local +y presses the cream back into the
// skin by about its own thickness.
#pragma once

#include <memory>

#include "game/content/mesh_builder.h"

namespace platform {
class Mesh;
}  // namespace platform

namespace game::content {

class FaceSurface;

struct CreamLayout {
  static constexpr float kScale = 0.0025f;
  static constexpr float kThickness = 0.0025f;  // metres at the cushion's middle
  static constexpr float kVeilLift = 0.0002f;   // metres from the skin to the neutral shell
  static constexpr float kEntryX = 0.0251f, kEntryY = 0.0072f, kEntryZ = 0.3742f;
  static constexpr float kHeadX = 0.0f, kHeadY = -0.01f, kHeadZ = 0.46f;
  static constexpr float kEulerX = 90.0f;
};

// `skin` answers in head-local space; the mesh comes out in the layer's local space.
std::unique_ptr<platform::Mesh> BuildCreamLayerMesh(const FaceSurface& skin);

}  // namespace game::content
