// Guide lines of a brow and their mark textures.
//
// Template "content/guide_lines/right" (the worked brow) or ".../left": root "GuideLines" meant
// to be a child of the head (its points are head-local, on the skin), with
//   "Normal"  the visible lines "line_0".."line_3", each a LineRenderer (world space) whose
//             children "p0".."p7" are its points along the stroke;
//   "Real"    one two-point line per stroke ("line_k" with "p0" at the stroke's start, "p1" at its
//             end), hidden by the step;
//   "Control" the two-point line that follows the drag ("p0", "p1").
// Strokes, in order: the lower edge from the inner end to the tail, the upper edge from the inner
// end to the arch, the upper edge from the arch to the tail, and the tail's closing line.
// Mark texture k ("textures/guide_marks/<side>_k") is 512 x 512 (the detail overlay's size),
// transparent but for one soft white line where stroke k lies in the head's texture layout.
#pragma once

#include <memory>
#include <vector>

#include "game/content/mesh_builder.h"

namespace platform {
class Template;
class Texture2D;
}  // namespace platform

namespace game::content {

class FaceSurface;

inline constexpr int kGuideStrokeCount = 4;

// Head-local (x, y) points of stroke k on `side`, inner to outer.
std::vector<Vector2> GuideStroke(int stroke, int side, int points);

std::unique_ptr<platform::Template> BuildGuideLineTemplate(int side, const FaceSurface& skin);
std::unique_ptr<platform::Texture2D> BuildGuideMarkTexture(int stroke, int side,
                                                           const FaceSurface& skin);

}  // namespace game::content
