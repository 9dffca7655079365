#include "game/content/hair_generator.h"

#include <cmath>

#include "game/content/head_generator.h"
#include "game/content/mesh_builder.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace game::content {
namespace {

constexpr float kPi = 3.14159265f;

// Elevation of the hair's lower edge by azimuth: the forehead hairline in front, the jaw-length
// bob at the sides and back.
float EdgeElevation(float azimuth) {
  const float a = std::abs(azimuth);
  // A side-swept fringe: lower over one temple, lifting toward the other.
  const float front =
      0.50f + 0.07f * std::sin(azimuth * 1.6f + 0.4f) + 0.03f * std::cos(azimuth * 5.0f);
  const float side = -0.62f;
  const float k = SmoothStep(0.95f, 1.5f, a);
  return front + (side - front) * k - 0.05f * SmoothStep(1.2f, kPi, a);
}

// A point of the hair at azimuth, fraction f from the edge (0) to the crown (1), `out` metres
// off the scalp.
Vector3 HairPoint(float azimuth, float f, float out) {
  const float edge = EdgeElevation(azimuth);
  const float elevation = edge + (kPi / 2 - edge) * f;
  const Vector3 d(std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                  std::cos(azimuth) * std::cos(elevation));
  Vector3 p = HeadSurfacePoint(azimuth, std::max(elevation, 0.0f));
  if (elevation < 0.0f) {
    // Below the temples the bob hangs straight, framing the cheeks and the jaw.
    p.y = HeadSurfacePoint(azimuth, elevation).y;
  }
  const float volume = 0.008f + 0.008f * SmoothStep(-0.3f, 1.2f, elevation);
  const Vector3 n = glm::normalize(Vector3(d.x, d.y * 0.8f, d.z) + Vector3(0, 0.0f, 0));
  const float flip =
      0.004f * (1 - SmoothStep(0.0f, 0.12f, f)) * SmoothStep(0.8f, 1.2f, std::abs(azimuth));
  // Thin at the edge, so the hairline reads as hair rather than a shell's rim.
  const float taper = 0.06f + 0.94f * SmoothStep(0.0f, 0.3f, f);
  return p + n * (out * (volume + flip + 0.0015f) * taper + 0.0006f);
}

}  // namespace

std::unique_ptr<platform::Mesh> BuildHairMesh() {
  MeshBuilder b;
  const int columns = 96, rows = 28;
  auto grid = [&](float out, bool inward) {
    const int first = b.VertexCount();
    for (int r = 0; r <= rows; ++r) {
      const float f = std::pow(static_cast<float>(r) / rows, 1.2f);
      for (int c = 0; c <= columns; ++c) {
        const float az = -kPi + 2 * kPi * c / columns;
        const Vector3 p = HairPoint(az, f, out);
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
  auto mesh = b.Build("Hair");
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  return mesh;
}

std::unique_ptr<platform::Texture2D> BuildHairTexture() {
  return PaintTexture(256, 256, "HairTexture", [](float u, float v) {
    const float streak = FractalNoise(u * 160, v * 4, 3, 41);
    const float clump = FractalNoise(u * 24, v * 2, 2, 43);
    const float k = 0.78f + 0.22f * streak + 0.12f * (clump - 0.5f);
    return Color(k, k, k, 1);
  });
}

}  // namespace game::content
