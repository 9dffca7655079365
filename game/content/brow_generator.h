// Eyebrows: the brow arc, the strand meshes and the strand roots that sit on the head's skin.
//
// A brow runs from its inner end (|x| 0.012) to its outer end (|x| 0.062) in head-local space,
// arched (highest about two thirds along), thickest at the inner end. Side -1 is head-local -x:
// the brow on the right of the screen, the one the steps work on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/content/mesh_builder.h"

namespace platform {
class GameObject;
class Material;
class Mesh;
class Texture2D;
}  // namespace platform

namespace game::content {

class FaceSurface;

struct BrowPoint {
  Vector2 center;    // head-local (x, y) of the brow's middle line
  float halfHeight;  // half the brow's thickness there
};
// The brow at t (0 inner end .. 1 outer end) on `side` (-1 or +1).
BrowPoint BrowArc(float t, int side);

// How the customer's own brows look before the work: thin all over, overgrown with many long
// stray hairs, fuller on one side than the other, or plucked to a thin line.
enum class BrowState { Sparse, Bushy, Uneven, OverPlucked };

// Whether a customer whose brows are in `state` lacks, when she arrives, the final strand whose
// middle lies at head-local `xy` on `side` (on top of the level's share of hidden strands): the
// over-plucked keep a thin line along the middle, the uneven lack the worked brow's tail and
// upper edge. The final reveal shows every strand again.
bool MissingAtStart(BrowState state, int side, Vector2 xy);
// The size of the stray hairs for a state, relative to the generated ones: long and coarse on
// bushy brows, short and fine on plucked ones.
float StrayHairScale(BrowState state);
// The mesh of stray hair `index` for a state: on bushy brows each stray is a tuft of three coarse
// hairs fanning from one root ("content/meshes/stray_tuft_N"), so shaving them clears a thicket;
// otherwise a single hair ("content/meshes/stray_N").
std::string StrayHairMeshPath(BrowState state, int index);

// Strand counts of the generated brows.
struct BrowCounts {
  static constexpr int kFinalPerBrow = 86;
  static constexpr int kStrayWorked = 26;
  static constexpr int kStrayOther = 6;
  static constexpr int kStrandShapes = 8;
  static constexpr int kStrayShapes = 4;
};

// A tapered, slightly curved hair card: root at the origin, growing along +y, width along x,
// its face toward -z. `bend` curves it sideways (metres at the tip).
std::unique_ptr<platform::Mesh> BuildStrandMesh(float length, float rootWidth, float bend,
                                                const std::string& name);
// Three such cards from one root, fanned (the middle one as above, the others a little shorter,
// one to each side): a tuft of stray hairs.
std::unique_ptr<platform::Mesh> BuildStrayTuftMesh(float length, float rootWidth, float bend,
                                                   const std::string& name);
// The strand coverage texture: opaque along the middle, soft edges, fading tip. 32 x 128.
std::unique_ptr<platform::Texture2D> BuildStrandTexture();

// Adds a root named `name` under `parent` holding `count` strands on the skin: final strands
// fill the brow; stray hairs scatter just above and below it. Each strand is a child with a mesh
// filter (the shared meshes "content/meshes/strand_N" or "content/meshes/stray_N") and a mesh
// renderer with `material`. Deterministic for a seed.
platform::GameObject* AddFinalBrow(platform::GameObject& parent, const std::string& name, int side,
                                   const FaceSurface& skin, platform::Material* material,
                                   uint32_t seed);
platform::GameObject* AddStrayHairs(platform::GameObject& parent, const std::string& name, int side,
                                    int count, const FaceSurface& skin,
                                    platform::Material* material, uint32_t seed);

}  // namespace game::content
