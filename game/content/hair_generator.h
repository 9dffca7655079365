// The customer's hair in four styles, each a closed shell over the crown (an outer shell, an inner
// shell just on the scalp and a rounded rim joining them at the edge, thinning to nothing along the
// forehead) under loose hair: cards of separate strands in the hair's flow that run past the
// shell's edge, so the hairline and the ends break up into strand tips; for curls, springy coils
// instead, hanging as ringlets at the edge. Head-local space (see head_generator.h). The mesh
// wants the hair shader (BrowSalon/Hair) and a texture below: the cards' gaps are its alpha.
//   Bob:   a side-swept fringe, straight sides and back down to the jaw.
//   Long:  the same fringe, a centre-parted curtain past the shoulders.
//   Bun:   sleek hair combed back from a soft hairline over the crown, above the ears to the
//          nape, a round bun on the crown.
//   Curls: a full, springy halo of curls to the chin.
#pragma once

#include <memory>

namespace platform {
class Mesh;
class Texture2D;
}  // namespace platform

namespace game::content {

enum class HairStyle { Bob, Long, Bun, Curls };

// Which of the hair's parts the mesh holds: those a camera can see (every camera of the game
// looks at the face from in front, so the back of the head and the inner shell under the outer
// one never show and are left out, as they would only be rasterized to fail the depth test),
// for the hair shader, which draws front faces only: where the back of a part may show, the mesh
// holds a copy of it wound the other way. Or every part, without copies, to be drawn two-sided
// (BrowSalon/HairTwoSided) to check that the seen mesh shows the same picture.
enum class HairParts { Seen, All };

std::unique_ptr<platform::Mesh> BuildHairMesh(HairStyle style = HairStyle::Bob,
                                              HairParts parts = HairParts::Seen);
// Grey hair, tinted by the hair material's colour, 256 x 512: v 0..0.5 fine lengthwise streaks,
// opaque, for the shell; v 0.5..1 strips of separate strands with ragged tips, in the alpha, for
// the cards.
std::unique_ptr<platform::Texture2D> BuildHairTexture();
// The same layout for hair drawn back: a smooth, whole shell, and strands that start one by one
// from fine beginnings at the strips' root ends (the hairline of a bun's cards).
std::unique_ptr<platform::Texture2D> BuildSleekHairTexture();
// The same layout for the curls: a darker tangled ground under the coils, and the coils' strands.
std::unique_ptr<platform::Texture2D> BuildCurlTexture();

}  // namespace game::content
