#include "game/content/level_looks.h"

#include <cmath>
#include <vector>

#include "game/content/brow_generator.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"

namespace game::content {
namespace {

std::string Numbered(const char* prefix, int level) {
  return std::string(prefix) + (level < 10 ? "0" : "") + std::to_string(level);
}

const LevelLook& Look(int level) {
  const int index = std::clamp(level, 1, kLevelLookCount) - 1;
  return LevelLooks()[static_cast<size_t>(index)];
}

}  // namespace

const std::array<LevelLook, kLevelLookCount>& LevelLooks() {
  using H = HairStyle;
  using B = BrowState;
  // Brow colours sit near one of the pigments (Chestnut, Auburn, Ebony, Plum), so the panel
  // always holds a colour that suits the customer. The customers of the short levels (shaving
  // only) have bushy brows, so the shave alone changes them at a glance.
  static const std::array<LevelLook, kLevelLookCount> looks = {{
      {"Lily",
       {0.97f, 0.84f, 0.76f, 1},
       {0.93f, 0.82f, 0.60f, 1},
       {0.55f, 0.42f, 0.30f, 1},
       0.5f,
       H::Bob,
       B::Sparse},
      {"Rose",
       {0.96f, 0.79f, 0.67f, 1},
       {0.62f, 0.25f, 0.12f, 1},
       {0.38f, 0.18f, 0.09f, 1},
       0.45f,
       H::Long,
       B::Uneven},
      {"Mei",
       {0.90f, 0.72f, 0.56f, 1},
       {0.14f, 0.10f, 0.09f, 1},
       {0.18f, 0.12f, 0.09f, 1},
       0.55f,
       H::Bun,
       B::OverPlucked},
      {"Sofia",
       {0.78f, 0.57f, 0.41f, 1},
       {0.36f, 0.21f, 0.11f, 1},
       {0.24f, 0.14f, 0.08f, 1},
       0.4f,
       H::Curls,
       B::Bushy},
      {"Amara",
       {0.56f, 0.37f, 0.25f, 1},
       {0.07f, 0.06f, 0.06f, 1},
       {0.08f, 0.06f, 0.05f, 1},
       0.5f,
       H::Curls,
       B::Sparse},
      {"Nia",
       {0.37f, 0.23f, 0.15f, 1},
       {0.86f, 0.52f, 0.66f, 1},
       {0.07f, 0.05f, 0.045f, 1},
       0.6f,
       H::Bun,
       B::OverPlucked},
      {"Ingrid",
       {0.99f, 0.89f, 0.84f, 1},
       {0.80f, 0.45f, 0.22f, 1},
       {0.50f, 0.24f, 0.12f, 1},
       0.4f,
       H::Long,
       B::OverPlucked},
      {"Zara",
       {0.31f, 0.19f, 0.12f, 1},
       {0.05f, 0.04f, 0.04f, 1},
       {0.05f, 0.04f, 0.035f, 1},
       0.45f,
       H::Long,
       B::Uneven},
      {"Kaya",
       {0.70f, 0.50f, 0.36f, 1},
       {0.22f, 0.13f, 0.08f, 1},
       {0.17f, 0.10f, 0.06f, 1},
       0.4f,
       H::Bob,
       B::Bushy},
      {"Ebele",
       {0.25f, 0.155f, 0.10f, 1},
       {0.10f, 0.07f, 0.06f, 1},
       {0.16f, 0.10f, 0.07f, 1},
       0.4f,
       H::Bob,
       B::Sparse},
      {"Hana",
       {0.94f, 0.80f, 0.70f, 1},
       {0.26f, 0.17f, 0.12f, 1},
       {0.22f, 0.14f, 0.10f, 1},
       0.45f,
       H::Bun,
       B::Uneven},
      {"Lucia",
       {0.84f, 0.66f, 0.50f, 1},
       {0.36f, 0.16f, 0.34f, 1},
       {0.30f, 0.12f, 0.30f, 1},
       0.6f,
       H::Curls,
       B::Bushy},
  }};
  return looks;
}

const char* ToText(HairStyle style) {
  switch (style) {
    case HairStyle::Bob:
      return "bob";
    case HairStyle::Long:
      return "long";
    case HairStyle::Bun:
      return "bun";
    case HairStyle::Curls:
      return "curls";
  }
  return "bob";
}

const char* ToText(BrowState state) {
  switch (state) {
    case BrowState::Sparse:
      return "sparse";
    case BrowState::Bushy:
      return "bushy";
    case BrowState::Uneven:
      return "uneven";
    case BrowState::OverPlucked:
      return "over-plucked";
  }
  return "sparse";
}

int CustomerOfPath(const std::string& path) {
  if (path.size() < 3 || path[path.size() - 3] != '_') return 0;
  const char tens = path[path.size() - 2], ones = path[path.size() - 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  const int n = (tens - '0') * 10 + (ones - '0');
  return n >= 1 && n <= kLevelLookCount ? n : 0;
}

std::string HairMeshPath(HairStyle style) {
  switch (style) {
    case HairStyle::Bob:
      return "content/meshes/hair";
    case HairStyle::Long:
      return "content/meshes/hair_long";
    case HairStyle::Bun:
      return "content/meshes/hair_bun";
    case HairStyle::Curls:
      return "content/meshes/hair_curls";
  }
  return "content/meshes/hair";
}

std::string SkinMaterialPath(int level) {
  return Numbered("materials/skin_", level);
}
std::string HairMaterialPath(int level) {
  return Numbered("materials/hair_", level);
}
std::string BrowMaterialPath(int level) {
  return Numbered("materials/brow_", level);
}
std::string TargetSpritePath(int level) {
  return Numbered("sprites/target_", level);
}

std::unique_ptr<platform::Material> BuildSkinMaterial(int level) {
  const LevelLook& look = Look(level);
  auto material = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Skin"),
                                                       Numbered("Skin_", level));
  // The shared texture's base is 0.96, so the tone is divided back out.
  material->SetColor("_Color", Color(std::min(1.0f, look.skinTone.r / 0.96f),
                                     std::min(1.0f, look.skinTone.g / 0.96f),
                                     std::min(1.0f, look.skinTone.b / 0.96f), 1));
  material->SetTexture("_MainTex",
                       platform::Resources::Load<platform::Texture2D>("textures/skin").Get());
  material->SetTexture("_MainTex2",
                       platform::Resources::Load<platform::Texture2D>("textures/makeup").Get());
  material->SetFloat("_MainTex2Alpha", 0);
  material->SetFloat("_Smoothness", 0.22f);
  // The knife's strokes stand a little proud of the skin: where they lie the normal tilts
  // toward the bitangent (a relief by the strokes' own coverage, with no second painted layer).
  material->SetVector("_StrokeRelief", {0.0f, 0.24f, 0.86f, 1.0f});
  return material;
}

std::unique_ptr<platform::Material> BuildHairMaterial(int level) {
  const LevelLook& look = Look(level);
  auto material = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Hair"),
                                                       Numbered("Hair_", level));
  material->SetMainColor(look.hairColor);
  const bool curls = look.hairStyle == HairStyle::Curls;
  const char* texture = curls                              ? "textures/hair_curls"
                        : look.hairStyle == HairStyle::Bun ? "textures/hair_sleek"
                                                           : "textures/hair";
  material->SetMainTexture(platform::Resources::Load<platform::Texture2D>(texture).Get());
  material->SetFloat("_Glossiness", curls ? 0.22f : 0.34f);
  // Hair drawn back ends in strands that start one by one along the forehead: the fade shows as
  // thinning hair, not a row of points along one line.
  if (look.hairStyle == HairStyle::Bun) material->SetFloat("_AlphaDither", 1.0f);
  // Drawn before the face: the fringe lies in front of the forehead, so the face's costly skin
  // shading under it is rejected by the depth test instead of being shaded and then covered.
  // Both are opaque and depth tested, so the order does not change the picture.
  material->SetRenderQueue(1990);
  return material;
}

std::unique_ptr<platform::Material> BuildBrowMaterial(int level) {
  const LevelLook& look = Look(level);
  auto material = std::make_unique<platform::Material>(
      platform::Shader::Find("BrowSalon/EyebrowStrand"), Numbered("Brow_", level));
  material->SetMainColor(look.browColor);
  material->SetColor("_SColor", Mix(look.browColor, look.hairColor, 0.35f));
  material->SetMainTexture(platform::Resources::Load<platform::Texture2D>("textures/strand").Get());
  return material;
}

std::unique_ptr<platform::Texture2D> BuildTargetTexture(int level) {
  const LevelLook& look = Look(level);
  // The brow in the picture's -1..1 square: centre points and half thicknesses.
  std::vector<Vector3> brow;
  for (int i = 0; i <= 40; ++i) {
    const BrowPoint p = BrowArc(i / 40.0f, 1);
    brow.push_back(
        {(p.center.x - 0.037f) / 0.033f, (p.center.y - 0.009f) / 0.033f, p.halfHeight / 0.033f});
  }
  auto texture = PaintTexture(
      192, 192, Numbered("Target_", level),
      [&](float u, float v) {
        // A rounded tile of skin with the brow drawn across it, thick at the inner end.
        const float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
        const float corner = std::max(std::abs(x), std::abs(y));
        const float tile = 1 - SmoothStep(0.9f, 0.94f, corner);
        Color c = Mix(look.skinTone, Color(1, 1, 1, 1), 0.12f * (1 - v));
        float shade = 0;
        for (size_t i = 0; i < brow.size() && std::abs(y) < 0.6f; ++i) {
          const Vector3& p = brow[i];
          const float d = std::sqrt((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y));
          shade = std::max(shade, 1 - SmoothStep(p.z * 0.8f, p.z * 1.05f, d));
        }
        c = Mix(c, look.browColor, shade);
        c.a = tile;
        return c;
      },
      false);
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  return texture;
}

const std::array<Pigment, kPigmentCount>& Pigments() {
  static const std::array<Pigment, kPigmentCount> pigments = {{
      {"Plum", {103 / 255.0f, 0, 152 / 255.0f, 1}},
      {"Chestnut", {127 / 255.0f, 51 / 255.0f, 8 / 255.0f, 1}},
      {"Auburn", {111 / 255.0f, 31 / 255.0f, 29 / 255.0f, 1}},
      {"Ebony", {0, 0, 0, 1}},
      {"Honey", {1, 242 / 255.0f, 0, 1}},
  }};
  return pigments;
}

const Pigment& ShimmerPigment() {
  static const Pigment shimmer{"Shimmer", {139 / 255.0f, 94 / 255.0f, 66 / 255.0f, 1}};
  return shimmer;
}

std::unique_ptr<platform::Texture2D> BuildPigmentTexture(int index) {
  index = std::clamp(index, 1, kShimmerPigmentIndex);
  const bool shimmer = index == kShimmerPigmentIndex;
  const Color pigment =
      shimmer ? ShimmerPigment().color : Pigments()[static_cast<size_t>(index - 1)].color;
  auto texture = PaintTexture(
      128, 128, "Pigment_" + std::to_string(index),
      [&](float u, float v) {
        const float x = (u - 0.5f) * 128, y = (v - 0.5f) * 128, r = std::sqrt(x * x + y * y);
        Color c = pigment;
        if (shimmer) {
          // A pearly sheen: soft light bands across the swatch's diagonal, warm at their
          // crests, and a few four-pointed sparkles.
          const float band = 0.5f + 0.5f * std::sin((x + y) * 0.16f);
          c = Mix(c, Color(1.0f, 0.9f, 0.78f, 1), 0.42f * band * band * band);
          const float sparkles[][2] = {{-22, 24}, {20, 8}, {-6, -26}, {30, -18}};
          for (const auto& s : sparkles) {
            const float dx = std::abs(x - s[0]), dy = std::abs(y - s[1]);
            const float star = std::max(Gauss(dx, dy * 6, 6, 6), Gauss(dx * 6, dy, 6, 6));
            c = Mix(c, Color(1, 1, 1, 1), std::min(1.0f, 1.4f * star));
          }
        }
        c = Mix(c, Color(1, 1, 1, 1), 0.3f * Gauss(x + 16, y - 20, 18, 11));
        c = Mix(c, Color(pigment.r * 0.75f, pigment.g * 0.75f, pigment.b * 0.75f, 1),
                SmoothStep(40, 56, r) * 0.6f);
        const float ring = 1 - SmoothStep(1.5f, 3.0f, std::abs(r - 60.5f));
        c = Mix(c, Color(1, 1, 1, 1), ring * SmoothStep(56, 58, r));
        c.a = 1 - SmoothStep(61.5f, 63.0f, r);
        return c;
      },
      false);
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  return texture;
}

}  // namespace game::content
