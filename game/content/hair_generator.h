// The customer's hair in four styles, each a closed shell over the crown: an outer shell, an inner
// shell just on the scalp and a rounded rim joining them at the edge, thinning to nothing along the
// forehead so the hairline reads soft. Head-local space (see head_generator.h).
//   Bob:   a side-swept fringe, straight sides and back down to the jaw.
//   Long:  the same fringe, a centre-parted curtain past the shoulders.
//   Bun:   sleek hair drawn back above the ears to the nape, a round bun on the crown.
//   Curls: a full, springy halo of curls to the chin.
#pragma once

#include <memory>

namespace platform {
class Mesh;
class Texture2D;
}  // namespace platform

namespace game::content {

enum class HairStyle { Bob, Long, Bun, Curls };

std::unique_ptr<platform::Mesh> BuildHairMesh(HairStyle style = HairStyle::Bob);
// Fine lengthwise streaks in grey, tinted by the hair material's colour. 256 x 256.
std::unique_ptr<platform::Texture2D> BuildHairTexture();
// Tight coils: short crescent highlights over darker gaps, for the curls. 256 x 256.
std::unique_ptr<platform::Texture2D> BuildCurlTexture();

}  // namespace game::content
