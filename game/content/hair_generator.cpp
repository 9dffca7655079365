#include "game/content/hair_generator.h"

#include <cmath>

#include "game/content/head_generator.h"
#include "game/content/mesh_builder.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace game::content {
namespace {

constexpr float kPi = 3.14159265f;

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
      return {-0.75f, -0.085f, -0.10f, 0.024f, 0.0055f, 0.014f, true, true};
  }
  return ShapeOf(HairStyle::Bob);
}

// Elevation of the hair's lower edge by azimuth: the forehead hairline in front, the style's
// sides and back behind the temples.
float EdgeElevation(float azimuth, HairStyle style, const StyleShape& shape) {
  const float a = std::abs(azimuth);
  float front = 0.0f;
  if (style == HairStyle::Bun) {
    // Drawn back: a smooth, high hairline, and an edge that clears the ears.
    front = 0.56f + 0.04f * Gauss(azimuth, 0, 0.3f, 1);
    const float temple = 0.12f;
    const float k = SmoothStep(0.85f, 1.35f, a);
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
      b.AddVertex(
          p, n,
          {static_cast<float>(s) / segments * 2.0f + polar * 0.3f, static_cast<float>(r) / rings});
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

}  // namespace

std::unique_ptr<platform::Mesh> BuildHairMesh(HairStyle style) {
  const StyleShape shape = ShapeOf(style);
  MeshBuilder b;
  const bool detailed = style == HairStyle::Curls || style == HairStyle::Long;
  const int columns = detailed ? 192 : 128, rows = detailed ? 64 : 32;
  auto grid = [&](float out, bool inward) {
    const int first = b.VertexCount();
    for (int r = 0; r <= rows; ++r) {
      const float f = std::pow(static_cast<float>(r) / rows, 1.2f);
      for (int c = 0; c <= columns; ++c) {
        const float az = -kPi + 2 * kPi * c / columns;
        const Vector3 p = HairPoint(az, f, out, style, shape);
        Vector3 n = glm::normalize(p - Vector3(0, -0.01f, -0.005f));
        if (inward) n = -n;
        b.AddVertex(p, n, {static_cast<float>(c) / columns, f});
      }
    }
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const int a = first + r * (columns + 1) + c, d = a + columns + 1;
        b.AddQuad(a, a + 1, d + 1, d);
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
      b.AddVertex(p, n, {static_cast<float>(c) / columns, 0});
    }
  }
  for (int k = 0; k < bands; ++k) {
    for (int c = 0; c < columns; ++c) {
      const int a = rim + k * (columns + 1) + c, d = a + columns + 1;
      b.AddQuad(a, a + 1, d + 1, d);
    }
  }
  if (style == HairStyle::Bun) AddBun(b);
  auto mesh = b.Build("Hair");
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  return mesh;
}

std::unique_ptr<platform::Texture2D> BuildHairTexture() {
  return PaintTexture(256, 256, "HairTexture", [](float u, float v) {
    const float streak = FractalNoise(u * 160, v * 4, 3, 41);
    const float clump = FractalNoise(u * 24, v * 2, 2, 43);
    // A soft sheen band across the crown, as light catches smooth hair.
    const float sheen = 0.10f * Gauss(v - 0.72f, 0, 0.09f, 1);
    const float k = 0.76f + 0.22f * streak + 0.12f * (clump - 0.5f) + sheen;
    return Color(k, k, k, 1);
  });
}

std::unique_ptr<platform::Texture2D> BuildCurlTexture() {
  return PaintTexture(256, 256, "CurlTexture", [](float u, float v) {
    // Coils: crescents of light on a darker ground, broken up so no row repeats.
    const float x = u * 48, y = v * 20;
    const float wobble = 0.6f * std::sin(y * 2.1f) + 0.4f * FractalNoise(u * 12, v * 6, 2, 57);
    const float coil =
        0.5f + 0.5f * std::sin((x + wobble * 3.0f) * 2.0f + std::sin(y * 3.0f) * 2.5f);
    const float gap = FractalNoise(u * 64, v * 26, 2, 59);
    const float k = 0.58f + 0.34f * coil * coil + 0.16f * (gap - 0.5f);
    return Color(k, k, k, 1);
  });
}

}  // namespace game::content
