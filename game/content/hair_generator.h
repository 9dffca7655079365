// The customer's hair: a soft bob over the crown, the back and the sides down to the jaw, with
// a side-swept fringe across the upper forehead that thins to nothing at its edge. Head-local space
// (see head_generator.h).
#pragma once

#include <memory>

namespace platform {
class Mesh;
class Texture2D;
}  // namespace platform

namespace game::content {

// An outer shell, an inner shell just on the scalp and a rounded rim joining them at the edge.
std::unique_ptr<platform::Mesh> BuildHairMesh();
// Fine lengthwise streaks in grey, tinted by the hair material's colour. 256 x 256.
std::unique_ptr<platform::Texture2D> BuildHairTexture();

}  // namespace game::content
