#include "game/content/hair_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/content/head_generator.h"
#include "game/content/mesh_builder.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace game::content {
namespace {

constexpr float kPi = 3.14159265f;

// The hair texture's layout: the lower half of v is opaque hair for the solid mesh (which uses
// 0.01..0.45, so its crown stays clear of the strips even in the small mip levels), the upper
// half (0.52..0.98) holds kCardStrips strips of separate strands with transparent gaps and ragged
// tips, side by side in u, for the cards and coils laid over it.
constexpr int kCardStrips = 4;
constexpr float kCardV0 = 0.52f, kCardV1 = 0.98f;
float SolidV(float f) {
  return 0.01f + 0.44f * Saturate(f);
}
float CardV(float along) {
  return kCardV0 + (kCardV1 - kCardV0) * Saturate(along);
}
// u across strip `strip` (0..kCardStrips-1) at `across` (0..1), kept off the strip's borders.
float CardU(int strip, float across) {
  return (static_cast<float>(strip) + 0.03f + 0.94f * Saturate(across)) / kCardStrips;
}

// A small deterministic generator of our own, so the hair never touches the engine's shared one.
struct HairRandom {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

float Hash01(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h >> 8) / static_cast<float>(1 << 24);
}

// Coverage of the shell's region at (u, f), f from the shell's edge (0) to its crown (1): solid
// but along the edge, where it breaks into strand ends of uneven length, so the shells and the
// rim joining them end in loose hair instead of a hard line.
float ShellEdgeCoverage(float u, float f, uint32_t seed) {
  const float ends = FractalNoise(u * 190, 0.5f, 2, seed);
  const float clumps = FractalNoise(u * 37, 0.5f, 2, seed + 1);
  const float length = 0.012f + 0.06f * (0.6f * ends + 0.4f * clumps);
  return f >= length ? 1.0f : 0.0f;
}

// The strands of a card region at (u, v): their coverage (0..1) and shade (about 1). Each strip
// holds kStrandsPerStrip strands; strand(id, j, along, x, c, shade) gives strand j's coverage c at
// x strands across and `along` the strip (false where it does not reach), and its shade, and the
// most covering of the three strands nearest to x wins.
constexpr int kStrandsPerStrip = 14;
template <typename Strand>
void StripStrands(float u, float v, uint32_t seed, float& coverage, float& shade, Strand strand) {
  const float stripU = u * kCardStrips;
  const int strip = std::min(kCardStrips - 1, static_cast<int>(stripU));
  const float across = (stripU - strip - 0.03f) / 0.94f;
  const float along = (v - kCardV0) / (kCardV1 - kCardV0);
  coverage = 0;
  shade = 0.8f;
  if (across < 0 || across > 1 || along < -0.02f || along > 1.02f) return;
  const float x = across * kStrandsPerStrip;
  const int nearest = static_cast<int>(x);
  for (int j = nearest - 1; j <= nearest + 1; ++j) {
    if (j < 0 || j >= kStrandsPerStrip) continue;
    const uint32_t id = static_cast<uint32_t>(strip * 64 + j) + seed;
    float c = 0;
    float s = 0;
    if (strand(id, j, along, x, c, s) && c > coverage) {
      coverage = c;
      shade = s;
    }
  }
}

// Strands that wander a little, thin toward their own tips and end at different lengths, so a
// card's end reads as loose hair rather than a cut edge.
void CardStrands(float u, float v, uint32_t seed, float& coverage, float& shade) {
  StripStrands(
      u, v, seed, coverage, shade,
      [](uint32_t id, int j, float along, float x, float& c, float& s) {
        const float end = 0.62f + 0.38f * Hash01(id, 1);
        const float start = 0.1f * Hash01(id, 2);
        if (along > end || along < start) return false;
        const float centre =
            j + 0.5f + 0.35f * std::sin(along * (5 + 4 * Hash01(id, 3)) + 6.28f * Hash01(id, 4));
        const float tip = Saturate((end - along) / 0.22f);
        const float half = 0.5f * (0.45f + 0.55f * std::sqrt(tip)) * (0.8f + 0.3f * Hash01(id, 5));
        c = 1 - SmoothStep(half * 0.55f, half, std::abs(x - centre));
        // Darker toward the root, where the hair lies in the shadow of the layers above.
        s = (0.82f + 0.28f * Hash01(id, 6)) * (0.78f + 0.22f * SmoothStep(0.0f, 0.35f, along));
        return true;
      });
}

// Strands for hair drawn back: like CardStrands, but each strand starts at its own place along the
// strip's first kSleekRoots and thickens from a fine start, so the strip's root end, laid along
// the hairline, fades in as hair growing from the skin would.
constexpr float kSleekRoots = 0.4f;
void SleekStrands(float u, float v, uint32_t seed, float& coverage, float& shade) {
  StripStrands(
      u, v, seed, coverage, shade,
      [](uint32_t id, int j, float along, float x, float& c, float& s) {
        // Few strands start near the root end, most toward the root part's far end: the
        // hair thins out toward its edge.
        const float start = kSleekRoots * std::sqrt(Hash01(id, 2));
        const float end = 0.7f + 0.3f * Hash01(id, 1);
        if (along > end || along < start) return false;
        const float centre =
            j + 0.5f + 0.3f * std::sin(along * (4 + 3 * Hash01(id, 3)) + 6.28f * Hash01(id, 4));
        const float grow = Saturate((along - start) / 0.12f);
        const float tip = Saturate((end - along) / 0.2f);
        const float half =
            0.5f * (0.3f + 0.7f * std::sqrt(std::min(grow, tip))) * (0.75f + 0.3f * Hash01(id, 5));
        c = 1 - SmoothStep(half * 0.55f, half, std::abs(x - centre));
        s = (0.84f + 0.26f * Hash01(id, 6)) * (0.9f + 0.1f * SmoothStep(0.0f, 0.3f, along));
        return true;
      });
}

// What sets one style apart: where its edge runs and how it falls.
struct StyleShape {
  float side;    // edge elevation at the sides and back (below 0: the hair hangs there)
  float sideY;   // head-local height of the hanging edge at the sides
  float backY;   // ... and at the back
  float volume;  // lift over the scalp at the crown, metres
  float curl;    // depth of the curls' bumps, metres
  float flare;   // outward spread of a hanging curtain at its lowest edge, metres
  bool parted;   // a centre parting instead of a side-swept fringe
  bool hangs;    // below elevation 0 the hair falls straight instead of following the scalp
};

StyleShape ShapeOf(HairStyle style) {
  switch (style) {
    case HairStyle::Bob:
      return {-0.62f, -0.072f, -0.09f, 0.016f, 0, 0.004f, false, true};
    case HairStyle::Long:
      return {-1.2f, -0.25f, -0.27f, 0.015f, 0, 0.02f, true, true};
    case HairStyle::Bun:
      return {-0.55f, 0, 0, 0.006f, 0, 0, false, false};
    case HairStyle::Curls:
      return {-0.75f, -0.085f, -0.10f, 0.024f, 0.0025f, 0.014f, true, true};
  }
  return ShapeOf(HairStyle::Bob);
}

// Elevation of the hair's lower edge by azimuth: the forehead hairline in front, the style's
// sides and back behind the temples.
float EdgeElevation(float azimuth, HairStyle style, const StyleShape& shape) {
  const float a = std::abs(azimuth);
  float front = 0.0f;
  if (style == HairStyle::Bun) {
    // Drawn back: a high hairline that arches over the forehead and falls toward the temples,
    // and an edge that clears the ears.
    front = 0.7f - 0.3f * SmoothStep(0.0f, 1.15f, a);
    const float temple = 0.12f;
    const float k = SmoothStep(0.95f, 1.5f, a);
    const float back = SmoothStep(1.9f, 2.6f, a);
    return front + (temple - front) * k + (shape.side - temple) * back;
  }
  if (shape.parted) {
    // A centre parting: the hairline dips a little at the middle and lifts at the temples.
    front = 0.52f - 0.03f * Gauss(azimuth, 0, 0.25f, 1) + 0.05f * SmoothStep(0.3f, 0.9f, a);
    if (shape.curl > 0) front += 0.035f * std::sin(azimuth * 11.0f);
  } else {
    // A side-swept fringe: lower over one temple, lifting toward the other.
    front = 0.50f + 0.07f * std::sin(azimuth * 1.6f + 0.4f) + 0.03f * std::cos(azimuth * 5.0f);
  }
  // Clumps of hair tips along the forehead, so the hairline is a soft, broken edge.
  front += (0.007f * std::sin(azimuth * 41.0f) + 0.005f * std::sin(azimuth * 67.0f + 2.0f)) *
           (1 - SmoothStep(0.6f, 1.1f, a));
  // The sides fall behind the cheeks' silhouette, beside the face rather than over it.
  const float k = SmoothStep(1.15f, 1.6f, a);
  return front + (shape.side - front) * k - 0.05f * SmoothStep(1.3f, kPi, a);
}

// The bumps of curls over the shell, -1..1.
float CurlBumps(float azimuth, float elevation) {
  return 0.65f * std::sin(azimuth * 38.0f + 2.0f * std::sin(elevation * 13.0f)) *
             std::sin(elevation * 30.0f + 1.3f * std::cos(azimuth * 11.0f)) +
         // Noise over the direction itself, so the shell closes where the azimuth wraps.
         0.35f *
             (FractalNoise(std::sin(azimuth) * 9.0f + std::cos(azimuth) * 5.0f + 8.0f,
                           elevation * 9.0f + std::cos(azimuth) * 3.0f + 8.0f, 2, 91) -
              0.5f) *
             2.0f;
}

// A point of the hair at azimuth, fraction f from the edge (0) to the crown (1), `out` (0..1) of
// the way from the scalp to the outer shell.
Vector3 HairPoint(float azimuth, float f, float out, HairStyle style, const StyleShape& shape) {
  const float edge = EdgeElevation(azimuth, style, shape);
  const float elevation = edge + (kPi / 2 - edge) * f;
  const float horizontal = std::max(elevation, 0.0f);
  Vector3 d(std::sin(azimuth) * std::cos(horizontal), std::sin(horizontal),
            std::cos(azimuth) * std::cos(horizontal));
  Vector3 p;
  float hang = 0;  // 0 at the top of a hanging curtain, 1 at its lowest edge
  if (elevation >= 0.0f || !shape.hangs) {
    p = HeadSurfacePoint(azimuth, elevation);
    if (elevation < 0.0f) d = glm::normalize(p - Vector3(0, -0.01f, -0.01f));
  } else {
    // Below the temples the hair falls straight, framing the cheeks and the jaw.
    p = HeadSurfacePoint(azimuth, 0.0f);
    hang = edge < 0.0f ? Saturate(elevation / edge) : 0.0f;
    const float back = SmoothStep(1.6f, kPi, std::abs(azimuth));
    const float lowest = shape.sideY + (shape.backY - shape.sideY) * back;
    p.y = p.y + (lowest - p.y) * hang;
    // The curtain never cuts into the face: it stays outside the jaw as it falls.
    const Vector3 skin = HeadSurfacePoint(azimuth, elevation);
    const float reach = std::sqrt(skin.x * skin.x + skin.z * skin.z);
    const float at = std::sqrt(p.x * p.x + p.z * p.z);
    const float wanted = std::max(at, reach + 0.004f) + shape.flare * hang * hang;
    if (at > 1e-5f) {
      p.x *= wanted / at;
      p.z *= wanted / at;
    }
  }
  const float volume = shape.volume * (0.5f + 0.5f * SmoothStep(-0.3f, 1.2f, elevation));
  const Vector3 n = glm::normalize(Vector3(d.x, d.y * 0.8f, d.z));
  const float flip =
      0.004f * (1 - SmoothStep(0.0f, 0.12f, f)) * SmoothStep(0.8f, 1.2f, std::abs(azimuth));
  float bumps = 0;
  // (Smoothed away at the crown, where every column meets.)
  if (shape.curl > 0)
    bumps = shape.curl * (0.5f + 0.5f * CurlBumps(azimuth, elevation)) *
            (1 - SmoothStep(1.25f, kPi / 2, elevation));
  // Thin at the edge, so the hairline reads as hair rather than a shell's rim.
  const float taper = 0.06f + 0.94f * SmoothStep(0.0f, 0.3f, f);
  return p + n * (out * (volume + flip + bumps + 0.0015f) * taper + 0.0006f);
}

// The centre the shells' normals point away from.
const Vector3 kHairCentre(0, -0.01f, -0.005f);

// The places the game's cameras look at the head from, in head-local space: for each of the head's
// turns either way, a box around the rig's cameras (the main camera, the steps' closer ones, the
// photos' pulled far back), corner i at the low (bit clear) or high (bit set) end of x (bit 0),
// y (bit 1) and z (bit 2).
using EyeBox = std::array<Vector3, 8>;
std::vector<EyeBox> EyeBoxes() {
  std::vector<EyeBox> boxes;
  const Vector3 head(0.0f, -0.01f, 0.46f);
  for (float yaw : {177.0f, 180.0f, 183.0f, 186.0f, 189.0f}) {
    const float r = -yaw * kPi / 180;
    EyeBox box;
    for (int i = 0; i < 8; ++i) {
      const Vector3 w =
          Vector3((i & 1) ? 0.04f : -0.04f, (i & 2) ? 0.02f : -0.02f, (i & 4) ? 0.16f : -3.0f) -
          head;
      box[static_cast<size_t>(i)] = Vector3(w.x * std::cos(r) + w.z * std::sin(r), w.y,
                                            -w.x * std::sin(r) + w.z * std::cos(r));
    }
    boxes.push_back(box);
  }
  return boxes;
}

// What of the hair no camera ever sees: whatever lies behind the skull from every place the game
// looks at the face from. All of them are in front of it (the main camera, the steps' closer
// ones, the photos, the framing's pull-back on wide screens), and the head turns only a few
// degrees in its animations, so the hair at the back of the head is always behind the skull:
// drawn, it would only be rasterized to fail the depth test. The skull is an ellipsoid inside the
// skin (opaque, drawn in front of anything behind it); seen from one eye, the points behind a
// convex body or in it make a convex set, and so do the eyes from which one point is hidden, so
// a triangle whose corners are hidden from each corner of the eyes' box is hidden from all of it.
class SkullShadow {
 public:
  // `boundary`: points of opaque surfaces around the head that enclose the body (the skin, and
  // for the hair's own shadow the outer shell over the crown).
  explicit SkullShadow(const std::vector<Vector3>& boundary) {
    // The ellipsoid: from the extents of the boundary's upper half (the sides, the back, the
    // front and the crown) around one of a few centres, shrunk until every boundary point lies
    // on or outside it; the largest of them.
    float side = 0, top = 0, back = 0, front = 0;
    for (const Vector3& p : boundary) {
      if (p.y < 0) continue;
      side = std::max(side, std::abs(p.x));
      top = std::max(top, p.y);
      back = std::min(back, p.z);
      if (p.y > 0.03f) front = std::max(front, p.z);
    }
    float best = 0;
    for (float centreY : {0.0f, 0.015f, 0.03f, 0.045f}) {
      const Vector3 centre(0, centreY, 0.5f * (front + back));
      const Vector3 radii(side, top - centreY, 0.5f * (front - back));
      float shrink = 1.0f;
      for (const Vector3& p : boundary)
        shrink = std::min(shrink, glm::length((p - centre) / radii));
      const Vector3 fitted = radii * (0.97f * shrink);
      const float volume = fitted.x * fitted.y * fitted.z;
      if (volume > best) {
        best = volume;
        centre_ = centre;
        scale_ = 1.0f / fitted;
      }
    }
    for (const EyeBox& box : EyeBoxes()) {
      for (const Vector3& corner : box) eyes_.push_back(ToUnit(corner));
    }
  }

  // Whether head-local `p` is behind the skull (or in it) from every eye.
  bool Hidden(const Vector3& p) const {
    const Vector3 q = ToUnit(p);
    if (glm::dot(q, q) <= 1.0f) return true;
    for (const Vector3& e : eyes_) {
      if (!HiddenInUnit(q, e)) return false;
    }
    return true;
  }
  // Whether head-local `p` is behind the skull (or in it) from the head-local `eye`.
  bool HiddenFrom(const Vector3& p, const Vector3& eye) const {
    return HiddenInUnit(ToUnit(p), ToUnit(eye));
  }

 private:
  Vector3 ToUnit(const Vector3& p) const { return (p - centre_) * scale_; }
  // Whether the segment from eye e to q (both in the unit sphere's space) meets the sphere.
  static bool HiddenInUnit(const Vector3& q, const Vector3& e) {
    if (glm::dot(q, q) <= 1.0f) return true;
    const Vector3 d = q - e;
    const float t = Saturate(-glm::dot(e, d) / glm::dot(d, d));
    const Vector3 nearest = e + d * t;
    return glm::dot(nearest, nearest) <= 1.0f;
  }

  Vector3 centre_, scale_;
  std::vector<Vector3> eyes_;
};

// Where a quad of the hair may be seen from behind. Open: the shells and the rim (their strand
// ends and the rim are cut out, so the eye gets in between the shells along the edge, and the
// shells fold a little at the temples), the coils, and the cards' ends toward and past the shell's
// edge. Grazing: the rest of each card, whose back lies on the shell, so that only a ray skimming
// the surface through the thin gap under the card reaches it.
enum class Sides { Open, Grazing };
// The builder's sub-meshes that hold the quads of each kind until the mesh is finished (see
// AddShowingBacks); sub-mesh 0 holds closed shapes, never seen from inside (the bun).
// Quads no camera sees go to kLeftOut, which stays in the mesh only while its normals are worked
// out, so that the quads kept beside them shade exactly as in the whole mesh.
constexpr int kOpenSides = 1, kGrazingSides = 2, kLeftOut = 3;
// The steepest a skimming ray meets a card at (the sine of its angle): a gap of 2 mm under a card
// on a shell of 10 cm radius lets rays in up to about 11 degrees; a little more, to be safe.
constexpr float kGrazing = 0.25f;

// The occluders of one hair mesh: the skull, and the skull with the hair's outer shell over it;
// and the eyes' boxes.
struct HairShadows {
  std::vector<SkullShadow> shadows;
  std::vector<EyeBox> eyes = EyeBoxes();
};

// Whether the back of triangle a, b, c (the side away from cross(b - a, c - a)) may show: an
// eye of one of the boxes lies behind its plane and sees it past every occluder. The eyes of a
// box behind the plane make a convex set, its corners there and the points where its edges
// cross the plane; the eyes that see a point past one convex occluder are the complement of a
// convex set, so the triangle's corners hidden from that set's corners are hidden from all of it.
bool BackMayShow(const HairShadows& hidden, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 normal = glm::cross(b - a, c - a);
  if (glm::dot(normal, normal) < 1e-20f) return false;  // rasterizes to nothing
  // At most the box's 8 corners and a crossing on each of its 12 edges: no allocation for the
  // tens of thousands of triangles a style tests.
  std::array<Vector3, 20> behind;
  for (const EyeBox& box : hidden.eyes) {
    std::array<float, 8> side;
    for (size_t i = 0; i < 8; ++i) side[i] = glm::dot(normal, box[i] - a);
    size_t count = 0;
    for (size_t i = 0; i < 8; ++i) {
      if (side[i] <= 0) behind[count++] = box[i];
      for (size_t bit : {1u, 2u, 4u}) {
        const size_t j = i | bit;
        if (j == i || (side[i] <= 0) == (side[j] <= 0)) continue;
        behind[count++] = box[i] + (box[j] - box[i]) * (side[i] / (side[i] - side[j]));
      }
    }
    if (count == 0) continue;
    bool covered = false;
    for (const SkullShadow& shadow : hidden.shadows) {
      covered = true;
      for (size_t k = 0; k < count; ++k) {
        const Vector3& eye = behind[k];
        if (!shadow.HiddenFrom(a, eye) || !shadow.HiddenFrom(b, eye) ||
            !shadow.HiddenFrom(c, eye)) {
          covered = false;
          break;
        }
      }
      if (covered) break;
    }
    if (!covered) return true;
  }
  return false;
}

// The hair is drawn one-sided (its shader culls back faces, so the rasterizer never walks the far
// sides of the shell and the cards): moves the open and grazing quads into the drawn sub-mesh,
// and where `hidden` (null: nowhere) lets a camera see one of their triangles from behind (the
// fringe's underside, the inside of a curtain's end, the far half of each coil's turn; for a
// grazing one, only from a skimming angle), adds a copy wound the other way, after everything
// else, on vertices of its own. Returns the original of each copied vertex, in the copies' order
// (their normals are set from their originals' once those are final: see TurnCopiesAround).
std::vector<int> AddShowingBacks(MeshBuilder& b, const HairShadows* hidden) {
  b.triangles.resize(kLeftOut + 1);
  const std::vector<int> open = std::move(b.triangles[kOpenSides]);
  const std::vector<int> grazing = std::move(b.triangles[kGrazingSides]);
  std::vector<int> leftOut = std::move(b.triangles[kLeftOut]);
  b.triangles.resize(2);
  b.triangles[1] = std::move(leftOut);
  // The cards' middles first: they lie over everything else (the loose hair is built before the
  // shells, so the open quads start with the cards' ends), and drawn front to back the depth test
  // rejects the shell's pixels under them before they are shaded.
  for (const std::vector<int>* kind : {&grazing, &open})
    b.triangles[0].insert(b.triangles[0].end(), kind->begin(), kind->end());
  std::vector<int> copy(b.positions.size(), -1);
  std::vector<int> originals;
  auto copyOf = [&](int v) {
    int& c = copy[static_cast<size_t>(v)];
    if (c < 0) {
      const size_t i = static_cast<size_t>(v);
      c = b.AddVertex(b.positions[i], -b.normals[i], b.uvs[i], b.colors[i]);
      originals.push_back(v);
    }
    return c;
  };
  if (hidden == nullptr) return originals;
  // Whether an eye sees the plane of a, b, c at a skimming angle.
  auto skims = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
    const Vector3 centre = (a + b + c) / 3.0f;
    for (const EyeBox& box : hidden->eyes) {
      for (const Vector3& eye : box) {
        if (glm::dot(glm::normalize(eye - centre), normal) > -kGrazing) return true;
      }
    }
    return false;
  };
  for (const std::vector<int>* kind : {&open, &grazing}) {
    for (size_t t = 0; t + 2 < kind->size(); t += 3) {
      const int v0 = (*kind)[t], v1 = (*kind)[t + 1], v2 = (*kind)[t + 2];
      const Vector3 &p0 = b.positions[static_cast<size_t>(v0)],
                    &p1 = b.positions[static_cast<size_t>(v1)],
                    &p2 = b.positions[static_cast<size_t>(v2)];
      // The cheap test first.
      if (kind == &grazing && !skims(p0, p1, p2)) continue;
      if (!BackMayShow(*hidden, p0, p1, p2)) continue;
      b.AddTriangle(copyOf(v0), copyOf(v2), copyOf(v1));
    }
  }
  return originals;
}

// Gives the copied vertices from `first` on their originals' normals turned around and the same
// tangents (of the other handedness), so a back lights exactly as the front's other side would.
void TurnCopiesAround(platform::Mesh& mesh, int first, const std::vector<int>& originals) {
  std::vector<Vector3> normals = mesh.Normals();
  std::vector<Vector4> tangents = mesh.Tangents();
  for (size_t k = 0; k < originals.size(); ++k) {
    const size_t copy = static_cast<size_t>(first) + k;
    const size_t original = static_cast<size_t>(originals[k]);
    normals[copy] = -normals[original];
    if (copy < tangents.size())
      tangents[copy] = Vector4(Vector3(tangents[original]), -tangents[original].w);
  }
  mesh.SetNormals(std::move(normals));
  mesh.SetTangents(std::move(tangents));
}

// Adds a quad of the builder's vertices unless one of `hidden`'s occluders hides all of its
// corners from every camera (null: every quad).
void AddSeenQuad(MeshBuilder& b, const HairShadows* hidden, int a, int c, int d, int e,
                 Sides sides) {
  if (hidden != nullptr) {
    for (const SkullShadow& shadow : hidden->shadows) {
      if (shadow.Hidden(b.positions[static_cast<size_t>(a)]) &&
          shadow.Hidden(b.positions[static_cast<size_t>(c)]) &&
          shadow.Hidden(b.positions[static_cast<size_t>(d)]) &&
          shadow.Hidden(b.positions[static_cast<size_t>(e)])) {
        b.AddQuad(a, c, d, e, kLeftOut);
        return;
      }
    }
  }
  b.AddQuad(a, c, d, e, sides == Sides::Open ? kOpenSides : kGrazingSides);
}

// A closed, slightly flattened ball of hair on the crown, wound around its vertical axis.
void AddBun(MeshBuilder& b) {
  const Vector3 center(0, 0.118f, -0.048f);
  const float rx = 0.036f, ry = 0.030f, rz = 0.034f;
  const int segments = 40, rings = 24;
  const int first = b.VertexCount();
  for (int r = 0; r <= rings; ++r) {
    const float polar = kPi * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const float around = 2 * kPi * s / segments;
      // The twist: the texture's streaks wind around the bun.
      const float wind = 0.08f * std::sin(around * 6 + polar * 3) * std::sin(polar);
      const Vector3 n(std::sin(polar) * std::cos(around), std::cos(polar),
                      std::sin(polar) * std::sin(around));
      const Vector3 p = center + Vector3(n.x * rx, n.y * ry, n.z * rz) * (1 + wind * 0.15f);
      b.AddVertex(p, n,
                  {static_cast<float>(s) / segments * 2.0f + polar * 0.3f,
                   // Clear of the shell's edge (the texture cuts it out there): the ball is
                   // closed and drawn one-sided, so a hole would show its empty inside.
                   SolidV(0.1f + 0.9f * static_cast<float>(r) / rings)});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = first + r * (segments + 1) + s, c = a + segments + 1;
      if (r > 0) b.AddTriangle(a, a + 1, c + 1);
      if (r + 1 < rings) b.AddTriangle(a, c + 1, c);
    }
  }
}

// One ribbon laid over the shell through `points`, as a strip of `width` facing away from the
// head (tapering toward the tip), textured with a card strip whose strands run along it: `along`
// gives each point's place on the strip (0 its root, 1 its tip; the strands end from 0.62 on).
// `fadeIn`: how far along the strip its strands start one by one (0: none).
void AddRibbon(MeshBuilder& b, const HairShadows* hidden, const std::vector<Vector3>& points,
               const std::vector<float>& along, float width, int strip, float fadeIn = 0) {
  const int first = b.VertexCount();
  const int n = static_cast<int>(points.size());
  for (int k = 0; k < n; ++k) {
    const float t = along[static_cast<size_t>(k)];
    const Vector3 along =
        glm::normalize(points[std::min(k + 1, n - 1)] - points[std::max(k - 1, 0)]);
    const Vector3 out = glm::normalize(points[k] - kHairCentre);
    Vector3 side = glm::cross(along, out);
    if (glm::dot(side, side) < 1e-10f) side = Vector3(1, 0, 0);
    side = glm::normalize(side) * (0.5f * width * (1 - 0.35f * t));
    const Vector3 normal = glm::normalize(glm::cross(side, along));
    const Vector3 facing = glm::dot(normal, out) < 0 ? -normal : normal;
    // The vertex colour's alpha marks where the strands fade in (see the hair shader's
    // _AlphaDither): 0 at the root end, 1 from `fadeIn` along the strip on.
    const Color32 colour(255, 255, 255,
                         static_cast<uint8_t>(255.0f * (fadeIn > 0 ? Saturate(t / fadeIn) : 1.0f)));
    b.AddVertex(points[k] - side, facing, {CardU(strip, 0), CardV(t)}, colour);
    b.AddVertex(points[k] + side, facing, {CardU(strip, 1), CardV(t)}, colour);
  }
  for (int k = 0; k + 1 < n; ++k) {
    const int a = first + 2 * k;
    AddSeenQuad(b, hidden, a, a + 1, a + 3, a + 2,
                along[static_cast<size_t>(k + 1)] > 0.5f ? Sides::Open : Sides::Grazing);
  }
}

// Cards of strands over the shell, in its flow: from the crown down past the edge, so their
// loose tips soften the fringe and the ends.
void AddCards(MeshBuilder& b, const HairShadows* hidden, HairStyle style, const StyleShape& shape) {
  HairRandom random{style == HairStyle::Long ? 71u : 79u};
  const int count = style == HairStyle::Long ? 260 : 200;
  // A bob's card is short enough for 12 segments: at a lift of 0.6 mm or more its chords still
  // clear the shell.
  const int segments = style == HairStyle::Long ? 14 : 12;
  std::vector<Vector3> points;
  std::vector<float> along;
  for (int i = 0; i < count; ++i) {
    const float az = -kPi + 2 * kPi * (i + random.Next()) / count;
    const float lift = random.Range(0.0006f, 0.0022f);
    const float width = random.Range(0.007f, 0.012f);
    const float sweep = random.Range(-0.08f, 0.08f);
    const float reach = random.Range(0.55f, 0.97f);
    const float past = random.Range(0.004f, 0.011f);
    points.clear();
    auto at = [&](float f) {
      const float a = az + sweep * (1 - f);
      const Vector3 p = HairPoint(a, f, 1.0f, style, shape);
      return p + glm::normalize(p - kHairCentre) * lift;
    };
    // The part over the shell, root end first, takes the strip's first 0.7; the strands' tips
    // fall past the shell's edge.
    along.clear();
    for (int k = 0; k <= segments; ++k) {
      const float t = static_cast<float>(k) / segments;
      points.push_back(at(reach * (1 - t)));
      along.push_back(0.7f * t);
    }
    // Past the shell's edge: on along the last direction, drooping.
    const Vector3 edge = points.back();
    const Vector3 dir = glm::normalize(edge - points[points.size() - 2]);
    for (int k = 1; k <= 3; ++k) {
      const float d = past * k / 3;
      points.push_back(edge + dir * d + Vector3(0, -0.25f * d, 0));
      along.push_back(0.7f + 0.3f * k / 3);
    }
    AddRibbon(b, hidden, points, along, width, i % kCardStrips);
  }
}

// Cards of strands for hair drawn back into a bun (the sleek texture's strips): combed from the
// hairline up over the crown toward the bun, lying close on the shell. Each begins a little below
// the shell's edge, on the skin, with its strip's root end there, where its strands start one by
// one from fine beginnings: along the forehead the hair thickens from a few fine strands into its
// full density over a few millimetres, a soft hairline, and the shell's edge lies under the
// cards' full density. Nothing hangs past the hairline, so it never reads as a fringe. Beside the
// face the cards fan back as they rise, and behind they lean to the middle, as hair gathered to
// the bun does.
void AddSweptBackCards(MeshBuilder& b, const HairShadows* hidden, const StyleShape& shape) {
  HairRandom random{73u};
  const int count = 260;
  const int segments = 16;
  // The share of a card's length its strip's root part (where the strands start) takes.
  constexpr float kRootShare = 0.08f;
  std::vector<Vector3> points;
  std::vector<float> along;
  for (int i = 0; i < count; ++i) {
    const float az = -kPi + 2 * kPi * (i + random.Next()) / count;
    const float lift = random.Range(0.0003f, 0.0012f);
    const float width = random.Range(0.006f, 0.010f);
    // All on one smooth line, which the strands' own starts break up: cards starting at
    // different heights would show from afar as a row of points along the forehead.
    const float start = random.Range(-0.125f, -0.115f);
    const float reach = random.Range(0.8f, 0.97f);
    const float side = az > 0 ? 1.0f : -1.0f;
    const float a0 = std::abs(az);
    // Fanning back beside the face (most near the hairline, so the strands there run up and
    // back), leaning to the middle behind.
    const float turn =
        random.Range(0.3f, 0.45f) * SmoothStep(0.1f, 1.0f, a0) * (1 - SmoothStep(1.5f, 2.3f, a0)) +
        random.Range(0.1f, 0.25f) * SmoothStep(1.8f, 2.8f, a0) * (kPi - a0) / kPi;
    points.clear();
    along.clear();
    for (int k = 0; k <= segments; ++k) {
      const float t = static_cast<float>(k) / segments;
      const float f = start + (reach - start) * t;
      const Vector3 p =
          HairPoint(az + side * turn * (1 - (1 - t) * (1 - t)), f, 1.0f, HairStyle::Bun, shape);
      points.push_back(p + glm::normalize(p - kHairCentre) * lift);
      along.push_back(t < kRootShare
                          ? kSleekRoots * t / kRootShare
                          : kSleekRoots + (1 - kSleekRoots) * (t - kRootShare) / (1 - kRootShare));
    }
    AddRibbon(b, hidden, points, along, width, i % kCardStrips, 1.4f * kSleekRoots);
  }
}

// Springy coils over the shell for curls: each a narrow band wound into a helix that hangs
// along the hair's fall from its place on the head, the ones at the edge hanging past it as
// ringlets around the face.
void AddCoils(MeshBuilder& b, const HairShadows* hidden, HairStyle style, const StyleShape& shape) {
  HairRandom random{83u};
  const int count = 720;
  for (int i = 0; i < count; ++i) {
    const float az = -kPi + 2 * kPi * (i + random.Next()) / count;
    const float f = std::pow(random.Next(), 1.15f) * 0.93f;
    const Vector3 base = HairPoint(az, f, 1.0f, style, shape);
    const Vector3 n = glm::normalize(base - kHairCentre);
    const Vector3 lower = HairPoint(az, std::max(0.0f, f - 0.05f), 1.0f, style, shape);
    Vector3 axis = lower - base;
    if (glm::dot(axis, axis) < 1e-12f) axis = Vector3(0, -1, 0);
    axis = glm::normalize(glm::normalize(axis) * 0.6f + Vector3(0, -0.4f, 0));
    axis = axis - n * glm::dot(axis, n);
    if (glm::dot(axis, axis) < 1e-10f) axis = Vector3(0, -1, 0);
    axis = glm::normalize(axis);
    const Vector3 e2 = glm::normalize(glm::cross(axis, n));
    const float radius = random.Range(0.0034f, 0.0048f);
    // Ringlets hang past the edge at the sides and the back; over the forehead they stay short,
    // clear of the brows.
    const float front = 1 - SmoothStep(0.7f, 1.2f, std::abs(az));
    const float edge = 1 - SmoothStep(0.0f, 0.3f, f);
    const float length = random.Range(0.006f, 0.012f) + 0.014f * edge * (1 - 0.8f * front);
    const float pitch = random.Range(0.0042f, 0.0054f);
    const float turns = length / pitch;
    // Eight sides a turn: a coil is only some 9 pixels across on a phone, so its polygon does not
    // show, and each side still spans a few pixels, not a sliver the rasterizer shades whole
    // blocks of pixels for.
    const int segments = std::max(8, static_cast<int>(turns * 8));
    const float phase = random.Range(0, 2 * kPi);
    const float width = pitch * random.Range(0.62f, 0.85f);
    const int strip = i % kCardStrips;
    const int first = b.VertexCount();
    for (int k = 0; k <= segments; ++k) {
      const float t = static_cast<float>(k) / segments;
      const float theta = phase + 2 * kPi * turns * t;
      const Vector3 radial = std::cos(theta) * n + std::sin(theta) * e2;
      const float r = radius * (1 - 0.25f * t);
      const Vector3 c = base + n * (radius * 0.7f) + axis * (length * t) + radial * r;
      const Vector3 halfBand = axis * (0.5f * width * (1 - 0.3f * t));
      const Vector3 normal = glm::normalize(radial + n * 0.6f);
      b.AddVertex(c - halfBand, normal, {CardU(strip, 0), CardV(t)});
      b.AddVertex(c + halfBand, normal, {CardU(strip, 1), CardV(t)});
    }
    for (int k = 0; k < segments; ++k) {
      const int a = first + 2 * k;
      AddSeenQuad(b, hidden, a, a + 1, a + 3, a + 2, Sides::Open);
    }
  }
}

}  // namespace

std::unique_ptr<platform::Mesh> BuildHairMesh(HairStyle style, HairParts parts) {
  const StyleShape shape = ShapeOf(style);
  // The skin, and the skin where the hair leaves it bare (the face, below the edge and a band
  // above it where the outer shell ends in strands, everything low enough to show under a
  // hanging curtain) with the outer shell's solid part over the crown.
  std::vector<Vector3> skin, covered;
  for (int e = 0; e <= 48; ++e) {
    const float elevation = -kPi / 2 + kPi * e / 48;
    for (int a = 0; a < 96; ++a) {
      const float az = -kPi + 2 * kPi * a / 96;
      skin.push_back(HeadSurfacePoint(az, elevation));
      const float edge = EdgeElevation(az, style, shape);
      if (elevation < 0.3f || elevation < edge + 0.2f * (kPi / 2 - edge))
        covered.push_back(skin.back());
    }
  }
  for (int r = 0; r <= 48; ++r) {
    const float f = 0.2f + 0.8f * r / 48;
    for (int a = 0; a < 96; ++a) {
      const float az = -kPi + 2 * kPi * a / 96;
      const float edge = EdgeElevation(az, style, shape);
      if (edge + (kPi / 2 - edge) * f >= 0.3f)
        covered.push_back(HairPoint(az, f, 1.0f, style, shape));
    }
  }
  HairShadows shadows;
  shadows.shadows.emplace_back(skin);
  shadows.shadows.emplace_back(covered);
  const HairShadows* hidden = parts == HairParts::Seen ? &shadows : nullptr;
  MeshBuilder b;
  // The loose hair first, so that it draws first (see AddShowingBacks): it lies over the shells.
  if (style == HairStyle::Bun) AddBun(b);
  if (style == HairStyle::Curls) {
    AddCoils(b, hidden, style, shape);
  } else if (style == HairStyle::Bun) {
    AddSweptBackCards(b, hidden, shape);
  } else {
    AddCards(b, hidden, style, shape);
  }
  // The curls' bumps want the finest grid; the long hair's extra rows run down its curtain, which
  // falls straight, so a row every few centimetres there follows it.
  const bool curls = style == HairStyle::Curls;
  const int columns = curls ? 192 : style == HairStyle::Long ? 160 : 128;
  const int rows = curls ? 48 : style == HairStyle::Long ? 48 : 32;
  auto grid = [&](float out, bool inward) {
    const int first = b.VertexCount();
    for (int r = 0; r <= rows; ++r) {
      const float f = std::pow(static_cast<float>(r) / rows, 1.2f);
      for (int c = 0; c <= columns; ++c) {
        const float az = -kPi + 2 * kPi * c / columns;
        const Vector3 p = HairPoint(az, f, out, style, shape);
        Vector3 n = glm::normalize(p - Vector3(0, -0.01f, -0.005f));
        if (inward) n = -n;
        b.AddVertex(p, n, {static_cast<float>(c) / columns, SolidV(f)});
      }
    }
    for (int r = 0; r < rows; ++r) {
      const float f = std::pow(static_cast<float>(r) / rows, 1.2f);
      for (int c = 0; c < columns; ++c) {
        // Over the forehead and the crown the outer shell covers the inner one but for a band
        // along the edge, where the outer shell's strand ends and the fringe's underside show
        // it; beside the face and behind, the inside of the curtains shows it as well.
        if (hidden != nullptr && inward && f >= 0.2f &&
            std::abs(-kPi + 2 * kPi * (c + 0.5f) / columns) < 1.0f)
          continue;
        const int a = first + r * (columns + 1) + c, d = a + columns + 1;
        AddSeenQuad(b, hidden, a, a + 1, d + 1, d, Sides::Open);
      }
    }
    return first;
  };
  const int outer = grid(1.0f, false);
  const int inner = grid(0.0f, true);
  // The rim: a rounded band from the outer edge to the inner edge.
  const int rim = b.VertexCount();
  const int bands = 3;
  for (int k = 0; k <= bands; ++k) {
    const float t = static_cast<float>(k) / bands;
    for (int c = 0; c <= columns; ++c) {
      const Vector3 po = b.positions[outer + c], pi = b.positions[inner + c];
      Vector3 p = po + (pi - po) * t;
      const Vector3 down(0, -1, 0);
      p += down * (0.0025f * std::sin(t * kPi));
      const Vector3 n = glm::normalize(b.normals[outer + c] * (1 - t) + down * std::sin(t * kPi) +
                                       b.normals[inner + c] * t);
      b.AddVertex(p, n, {static_cast<float>(c) / columns, SolidV(0)});
    }
  }
  for (int k = 0; k < bands; ++k) {
    for (int c = 0; c < columns; ++c) {
      const int a = rim + k * (columns + 1) + c, d = a + columns + 1;
      AddSeenQuad(b, hidden, a, a + 1, d + 1, d, Sides::Open);
    }
  }
  const int firstCopy = b.VertexCount();
  const std::vector<int> originals = AddShowingBacks(b, hidden);
  auto mesh = b.Build("Hair", 2);
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  mesh->SetSubMeshCount(1);
  TurnCopiesAround(*mesh, firstCopy, originals);
  return mesh;
}

std::unique_ptr<platform::Texture2D> BuildHairTexture() {
  return PaintTexture(256, 512, "HairTexture", [](float u, float v) {
    if (v >= 0.5f) {
      float coverage = 0, shade = 0;
      CardStrands(u, v, 41, coverage, shade);
      // A fine grain along each strand.
      const float grain = 0.9f + 0.2f * FractalNoise(u * 256, v * 10, 2, 47);
      const float k = shade * grain;
      return Color(k, k, k, coverage);
    }
    const float sv = Saturate((v - 0.01f) / 0.44f);
    const float streak = FractalNoise(u * 160, sv * 4, 3, 41);
    const float fine = FractalNoise(u * 420, sv * 6, 2, 45);
    const float clump = FractalNoise(u * 24, sv * 2, 2, 43);
    // A soft sheen band across the crown, as light catches smooth hair.
    const float sheen = 0.10f * Gauss(sv - 0.72f, 0, 0.09f, 1);
    const float k = 0.72f + 0.2f * streak + 0.1f * (fine - 0.5f) + 0.12f * (clump - 0.5f) + sheen;
    return Color(k, k, k, ShellEdgeCoverage(u, sv, 49));
  });
}

std::unique_ptr<platform::Texture2D> BuildSleekHairTexture() {
  return PaintTexture(256, 512, "SleekHairTexture", [](float u, float v) {
    if (v >= 0.5f) {
      float coverage = 0, shade = 0;
      SleekStrands(u, v, 67, coverage, shade);
      const float grain = 0.9f + 0.2f * FractalNoise(u * 256, v * 10, 2, 69);
      const float k = shade * grain;
      return Color(k, k, k, coverage);
    }
    // Combed smooth: fine, even streaks toward the crown and the sheen band, and an edge that
    // stays whole under the cards' roots (only the rim, at the very edge, is cut away).
    const float sv = Saturate((v - 0.01f) / 0.44f);
    const float streak = FractalNoise(u * 200, sv * 3, 3, 71);
    const float fine = FractalNoise(u * 480, sv * 5, 2, 73);
    const float sheen = 0.12f * Gauss(sv - 0.7f, 0, 0.09f, 1);
    const float k = 0.74f + 0.18f * streak + 0.1f * (fine - 0.5f) + sheen;
    return Color(k, k, k, sv < 0.05f ? 0.0f : 1.0f);
  });
}

std::unique_ptr<platform::Texture2D> BuildCurlTexture() {
  return PaintTexture(256, 512, "CurlTexture", [](float u, float v) {
    if (v >= 0.5f) {
      float coverage = 0, shade = 0;
      CardStrands(u, v, 53, coverage, shade);
      const float grain = 0.9f + 0.2f * FractalNoise(u * 256, v * 10, 2, 61);
      const float k = shade * grain;
      return Color(k, k, k, coverage);
    }
    // Under the coils: a darker, tangled ground, so the gaps between coils read as depth.
    const float sv = Saturate((v - 0.01f) / 0.44f);
    const float x = u * 120, y = sv * 44;
    const float wobble = 0.6f * std::sin(y * 2.1f) + 0.4f * FractalNoise(u * 12, sv * 6, 2, 57);
    const float coil =
        0.5f + 0.5f * std::sin((x + wobble * 3.0f) * 2.0f + std::sin(y * 3.0f) * 2.5f);
    const float gap = FractalNoise(u * 64, sv * 26, 2, 59);
    const float k = 0.4f + 0.2f * coil * coil + 0.16f * (gap - 0.5f);
    return Color(k, k, k, ShellEdgeCoverage(u, sv, 63));
  });
}

}  // namespace game::content
