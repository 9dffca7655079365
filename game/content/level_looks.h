// The customers' looks: twelve customers from very light to deep skin, each with her own hair
// colour and style, brow colour and starting brow state, a suggested share of brow strands hidden
// at the start, and a target picture; and the five pigments of the microblading colour panel with
// their names.
//
// Per customer n (1..12) the materials "materials/skin_0n" (skin shader, tone in _Color, the shared
// skin texture and make-up layer), "materials/hair_0n" and "materials/brow_0n" (eyebrow strand
// shader, _Color at the root and "_SColor" toward the tip), and the sprite "sprites/target_0n".
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/content/brow_generator.h"
#include "game/content/hair_generator.h"
#include "game/content/mesh_builder.h"

namespace platform {
class Material;
class Texture2D;
}  // namespace platform

namespace game::content {

struct LevelLook {
  const char* customer;
  Color skinTone;
  Color hairColor;
  Color browColor;
  float eyebrowRatio;  // share of final strands hidden when the level starts
  HairStyle hairStyle;
  BrowState browState;
};

inline constexpr int kLevelLookCount = 12;
const std::array<LevelLook, kLevelLookCount>& LevelLooks();
const char* ToText(HairStyle style);
const char* ToText(BrowState state);

// The customer (1..kLevelLookCount) a material or sprite path of this file names by its two-digit
// suffix ("materials/hair_07" is customer 7); 0 for any other path.
int CustomerOfPath(const std::string& path);
// The hair mesh of a style: "content/meshes/hair" (the bob), "..._long", "..._bun", "..._curls".
std::string HairMeshPath(HairStyle style);

std::string SkinMaterialPath(int level);
std::string HairMaterialPath(int level);
std::string BrowMaterialPath(int level);
std::string TargetSpritePath(int level);

std::unique_ptr<platform::Material> BuildSkinMaterial(int level);
std::unique_ptr<platform::Material> BuildHairMaterial(int level);
std::unique_ptr<platform::Material> BuildBrowMaterial(int level);
// The brow the customer wants, drawn in her brow colour over her skin tone. 192 x 192.
std::unique_ptr<platform::Texture2D> BuildTargetTexture(int level);

struct Pigment {
  const char* name;
  Color color;  // the colour table's entry of the same index
};
inline constexpr int kPigmentCount = 5;
// Pigments 1..5 (index 0 is pigment 1). Their swatches: "sprites/pigment_1".."sprites/pigment_5".
const std::array<Pigment, kPigmentCount>& Pigments();
// The shimmer pigment, a sixth swatch a rewarded video unlocks for one level: a soft bronze
// brown (a brow colour, so strokes in it read as hair), its swatch "sprites/pigment_6" with a
// pearly sheen and sparkles across it.
inline constexpr int kShimmerPigmentIndex = kPigmentCount + 1;
const Pigment& ShimmerPigment();
// The swatch of pigment `index`, 1..kShimmerPigmentIndex (clamped).
std::unique_ptr<platform::Texture2D> BuildPigmentTexture(int index);

}  // namespace game::content
