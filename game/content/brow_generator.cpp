/*
 * Shapes eyebrows and plants their hairs on the face. BrowArc gives the middle line and half
 * thickness at each point; the two placement functions sample around it, and AddStrand projects
 * each sample onto the skin and hangs a shared mesh there. MissingAtStart runs the same arc
 * backwards, from a point to its place in the brow, so a change to the arc affects both. The mesh
 * and texture builders only make assets and place nothing.
 */
#include "game/content/brow_generator.h"

#include <cmath>

#include "game/content/head_generator.h"
#include "platform/math/random.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game::content {
namespace {

// A small deterministic generator of our own, so brows never touch the engine's shared one.
struct Lcg {
  uint32_t state;
  float Next() {
    // The unsigned arithmetic wraps modulo 2^32, which the sequence depends on.
    state = state * 1664525u + 1013904223u;
    // Only the top 24 bits are used; they fit a float exactly, so the result is at least 0 and
    // stays below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Growth direction of a brow hair at (t, s): s is -1 at the lower edge, +1 at the upper edge.
Vector2 GrowthDirection(float t, float s, int side) {
  // Inner hairs stand up; along the body they lie outward, upper ones tilting down and lower
  // ones up so the brow closes toward its tail.
  const float up = 1.35f * (1 - SmoothStep(0.0f, 0.3f, t)) + 0.18f;
  // Between t 0.5 and 0.65 the slope is 0.18 - 0.35 = -0.17 at the upper edge and 0.18 + 0.35 =
  // 0.53 at the lower one.
  const float converge = -0.35f * s * SmoothStep(0.15f, 0.5f, t);
  const float tail = -0.25f * SmoothStep(0.65f, 1.0f, t);
  Vector2 d(1.0f, up + converge + tail);
  d = glm::normalize(d);
  // Mirroring after normalising keeps the length at 1, because `side` is -1 or +1.
  d.x *= static_cast<float>(side);
  return d;
}

// Returns null and creates nothing where the skin has no point at `xy`; the callers then try again
// with new random values.
platform::GameObject* AddStrand(platform::GameObject& root, const std::string& name,
                                const FaceSurface& skin, Vector2 xy, Vector2 growth, float lift,
                                float scale, const std::string& meshPath,
                                platform::Material* material) {
  const auto hit = skin.At(xy.x, xy.y);
  if (!hit) return nullptr;
  platform::GameObject* strand = platform::GameObject::Create(name, root.GetTransform());
  // Growth along the skin: the 2D direction projected onto the tangent plane.
  Vector3 g(growth.x, growth.y, 0);
  g = glm::normalize(g - hit->normal * glm::dot(g, hit->normal));
  strand->GetTransform()->SetLocalPosition(hit->position + hit->normal * lift);
  // The card's face looks toward its local -z and the hair grows along +y. Pointing +z into the
  // skin therefore turns the face outward, and `g` as the up direction lays the hair along its
  // growth.
  strand->GetTransform()->SetLocalRotation(platform::LookRotation(-hit->normal, g));
  strand->GetTransform()->SetLocalScale(Vector3(scale));
  strand->AddComponent<platform::MeshFilter>()->SetMesh(
      platform::Resources::Load<platform::Mesh>(meshPath).Get());
  strand->AddComponent<platform::MeshRenderer>()->SetMaterial(material);
  return strand;
}

}  // namespace

BrowPoint BrowArc(float t, int side) {
  t = Saturate(t);
  const float x = FaceLayout::kBrowInnerX + (FaceLayout::kBrowOuterX - FaceLayout::kBrowInnerX) * t;
  // A soft arch: rises from the inner end, peaks near 0.62, drops toward the tail.
  const float arch = std::sin(3.14159265f * std::pow(t, 0.85f) * 0.92f);
  const float y = FaceLayout::kBrowY - 0.0042f + 0.0082f * arch - 0.004f * t * t;
  // Half the thickness is 0.0054 * 0.8 = 0.00432 at the inner end and 0.0054 * 0.28, about 0.0015,
  // at the tail. The last factor rounds off the inner end over the first 12 percent.
  const float half =
      0.0054f * (1 - 0.72f * std::pow(t, 1.3f)) * (0.8f + 0.2f * SmoothStep(0, 0.12f, t));
  return {{side * x, y}, half};
}

bool MissingAtStart(BrowState state, int side, Vector2 xy) {
  // Inverts BrowArc's x mapping. With ends at 0.012 and 0.062, |x| 0.041 gives t 0.58; points
  // beyond either end count as that end.
  const float t = Saturate((std::abs(xy.x) - FaceLayout::kBrowInnerX) /
                           (FaceLayout::kBrowOuterX - FaceLayout::kBrowInnerX));
  const BrowPoint p = BrowArc(t, side);
  // Height in units of half the thickness: -1 is the lower edge and +1 the upper.
  const float s = (xy.y - p.center.y) / std::max(1e-5f, p.halfHeight);
  switch (state) {
    case BrowState::Sparse:
    case BrowState::Bushy:
      return false;
    case BrowState::Uneven:
      return side < 0 && (t > 0.58f || s > 0.45f);
    case BrowState::OverPlucked:
      // Keeps s from -0.52 to 0.32, a band slightly below the middle line, and drops the tail
      // beyond t 0.86.
      return std::abs(s + 0.1f) > 0.42f || t > 0.86f;
  }
  return false;
}

std::string StrayHairMeshPath(BrowState state, int index) {
  // The second modulo brings negative indices into range: with four shapes, -1 gives 3 and 5 gives
  // 1.
  const int shape =
      ((index % BrowCounts::kStrayShapes) + BrowCounts::kStrayShapes) % BrowCounts::kStrayShapes;
  return std::string(state == BrowState::Bushy ? "content/meshes/stray_tuft_"
                                               : "content/meshes/stray_") +
         std::to_string(shape);
}

float StrayHairScale(BrowState state) {
  switch (state) {
    case BrowState::Bushy:
      return 1.75f;
    case BrowState::OverPlucked:
      return 0.8f;
    case BrowState::Sparse:
    case BrowState::Uneven:
      return 1.0f;
  }
  return 1.0f;
}

namespace {

// One tapered card into `b`: root at `root`, growing along `angle` (radians from +y toward +x).
void AddStrandCard(MeshBuilder& b, Vector2 root, float angle, float length, float rootWidth,
                   float bend) {
  const int segments = 5;
  // The builder may already hold other cards, so the quad indices start from its current vertex
  // count.
  const int first = b.VertexCount();
  const float c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / segments;
    // The square leaves the hair straight at its root and reaches the full `bend` at the tip,
    // while the width shrinks to 15 percent.
    const float x = bend * t * t, y = length * t;
    const float w = rootWidth * 0.5f * (1 - 0.85f * t);
    const Vector3 n(0, 0, -1);
    auto place = [&](float px, float py) {
      return Vector3(root.x + px * c + py * s, root.y - px * s + py * c, 0);
    };
    b.AddVertex(place(x - w, y), n, {0, t});
    b.AddVertex(place(x + w, y), n, {1, t});
  }
  for (int i = 0; i < segments; ++i) {
    // Corners go around the quad, not row by row: the first is 0, 1, 3, 2.
    b.AddQuad(first + 2 * i, first + 2 * i + 1, first + 2 * i + 3, first + 2 * i + 2);
  }
}

}  // namespace

std::unique_ptr<platform::Mesh> BuildStrandMesh(float length, float rootWidth, float bend,
                                                const std::string& name) {
  MeshBuilder b;
  AddStrandCard(b, {0, 0}, 0, length, rootWidth, bend);
  return b.Build(name);
}

std::unique_ptr<platform::Mesh> BuildStrayTuftMesh(float length, float rootWidth, float bend,
                                                   const std::string& name) {
  MeshBuilder b;
  AddStrandCard(b, {0, 0}, 0, length, rootWidth, bend);
  // This card leans toward -x and the next toward +x. The negated bend makes it curve away from
  // the middle card when `bend` is positive.
  AddStrandCard(b, {-0.25f * rootWidth, 0.1f * length}, -0.3f, length * 0.8f, rootWidth * 0.9f,
                -bend * 0.7f);
  AddStrandCard(b, {0.3f * rootWidth, 0.05f * length}, 0.26f, length * 0.9f, rootWidth * 0.95f,
                bend * 1.2f);
  return b.Build(name);
}

std::unique_ptr<platform::Texture2D> BuildStrandTexture() {
  auto texture = PaintTexture(32, 128, "StrandTexture", [](float u, float v) {
    // Coverage goes in alpha over plain white. It is full up to 0.3 from the centre line and zero
    // at the card's edge; v follows the hair from root to tip, fading from 0.72 on.
    const float across = 1 - SmoothStep(0.3f, 0.5f, std::abs(u - 0.5f));
    const float along = 1 - SmoothStep(0.72f, 1.0f, v);
    return Color(1, 1, 1, across * along);
  });
  // Clamping keeps texture filtering from blending the transparent tip into the opaque root.
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  return texture;
}

platform::GameObject* AddFinalBrow(platform::GameObject& parent, const std::string& name, int side,
                                   const FaceSurface& skin, platform::Material* material,
                                   uint32_t seed) {
  platform::GameObject* root = platform::GameObject::Create(name, parent.GetTransform());
  Lcg random{seed};
  int made = 0;
  // Slots advance with `made`, not `i`, so a sample that misses the skin is redrawn in the same
  // slot. The cap of 4 * 86 = 344 tries ends the loop even if the skin keeps missing, so a brow
  // may come out with fewer strands. The exponent pulls hairs inward: halfway through, 0.5 becomes
  // about 0.46.
  for (int i = 0; made < BrowCounts::kFinalPerBrow && i < 4 * BrowCounts::kFinalPerBrow; ++i) {
    // Stratified along the brow, denser toward the thick inner end.
    const float t = std::pow((made + random.Next()) / BrowCounts::kFinalPerBrow, 1.12f);
    const float s = random.Range(-0.92f, 0.92f);
    const BrowPoint p = BrowArc(t, side);
    // Hairs root low and grow across: start below the middle by the growth's rise.
    const Vector2 g = GrowthDirection(t, s, side);
    const float length = p.halfHeight * 1.35f + random.Range(0.0022f, 0.0042f);
    // Stepping back 45 percent of the length puts roughly the middle of the hair, not its root, at
    // height `s`.
    const Vector2 xy = p.center + Vector2(0, s * p.halfHeight) - g * (length * 0.45f);
    const int shape =
        static_cast<int>(random.Next() * BrowCounts::kStrandShapes) % BrowCounts::kStrandShapes;
    // Scales a mesh 0.006 long to `length`, so 0.009 gives 1.5; the width grows by the same
    // factor.
    const float scale = length / 0.006f;
    // Each statement draws at most one random number. C++ leaves the order of argument evaluation
    // open, so two draws in one call could give different brows on different compilers.
    if (AddStrand(*root, "strand_" + std::to_string(made), skin, xy, g,
                  0.00025f + 0.0002f * random.Next(), scale,
                  "content/meshes/strand_" + std::to_string(shape), material)) {
      ++made;
    }
  }
  return root;
}

platform::GameObject* AddStrayHairs(platform::GameObject& parent, const std::string& name, int side,
                                    int count, const FaceSurface& skin,
                                    platform::Material* material, uint32_t seed) {
  platform::GameObject* root = platform::GameObject::Create(name, parent.GetTransform());
  Lcg random{seed};
  int made = 0;
  // A `count` of 0 skips the loop, and with it the division by `count`, leaving an empty root.
  for (int i = 0; made < count && i < 8 * count; ++i) {
    const float t = (made + random.Next()) / count;
    const BrowPoint p = BrowArc(0.05f + 0.95f * t, side);
    // Of every three hairs, two go above the brow and the third below.
    const bool above = (made % 3) != 2;
    const float gap = above ? random.Range(0.0018f, 0.0075f) : random.Range(0.0015f, 0.006f);
    const Vector2 xy = p.center + Vector2(random.Range(-0.002f, 0.002f),
                                          above ? p.halfHeight + gap : -p.halfHeight - gap);
    // Angles run from 0 to 1.8 radians above the brow and from -0.4 to 1.4 below it, measured from
    // the outward direction; `side` mirrors only x.
    const float angle = random.Range(-0.9f, 0.9f) + (above ? 0.9f : 0.5f);
    Vector2 g(std::cos(angle) * (side < 0 ? -1.f : 1.f), std::sin(angle));
    const int shape =
        static_cast<int>(random.Next() * BrowCounts::kStrayShapes) % BrowCounts::kStrayShapes;
    if (AddStrand(*root, "hair_" + std::to_string(made), skin, xy, g, 0.0003f,
                  random.Range(0.75f, 1.15f), "content/meshes/stray_" + std::to_string(shape),
                  material)) {
      ++made;
    }
  }
  return root;
}

}  // namespace game::content
