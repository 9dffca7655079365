// Small building blocks for the content generators: a mesh builder with smooth shapes (tubes
// along paths, ellipsoids, rounded boxes) and the noise and easing helpers the textures use.
// Everything is deterministic: the same call gives the same vertices and pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace game::content {

using platform::Color;
using platform::Color32;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

inline float Saturate(float x) {
  return x < 0 ? 0 : (x > 1 ? 1 : x);
}
inline float SmoothStep(float a, float b, float x) {
  const float t = Saturate((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}
inline float Gauss(float x, float y, float sx, float sy) {
  const float q = 0.5f * ((x * x) / (sx * sx) + (y * y) / (sy * sy));
  // Far out the bell is nothing; skipping exp there also skips its slow underflow path.
  return q > 30.0f ? 0.0f : std::exp(-q);
}
inline Color Mix(const Color& a, const Color& b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t);
}
// Value noise in 0..1 on an integer lattice, smoothly interpolated; `seed` picks the field.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of `octaves` of value noise, each twice the frequency and half the amplitude; 0..1.
float FractalNoise(float x, float y, int octaves, uint32_t seed);

class MeshBuilder {
 public:
  int AddVertex(Vector3 position, Vector3 normal, Vector2 uv, Color32 color = {255, 255, 255, 255});
  void AddTriangle(int a, int b, int c, int subMesh = 0);
  // A quad a-b-c-d in order around its rim.
  void AddQuad(int a, int b, int c, int d, int subMesh = 0);
  int VertexCount() const { return static_cast<int>(positions.size()); }

  // A closed tube along `path` with radius radii[i] at point i (each ring `sides` vertices), its
  // cross-section scaled by `squash` along the ring's second axis; both ends capped.
  void AddTube(const std::vector<Vector3>& path, const std::vector<float>& radii, int sides,
               Color32 color, int subMesh = 0, float squash = 1.0f, Vector3 upHint = {0, 1, 0});
  // An ellipsoid with the given semi-axes, rotated, at `center`.
  void AddEllipsoid(Vector3 center, Vector3 radii, Quaternion rotation, int segments, int rings,
                    Color32 color, int subMesh = 0);
  // A box with softly bevelled edges (a superellipsoid), for blades, grips and cases.
  void AddRoundedBox(Vector3 center, Vector3 halfSize, Quaternion rotation, float roundness,
                     Color32 color, int subMesh = 0);

  // The mesh: positions, normals, uv, colours, triangles per sub-mesh, tangents and bounds.
  std::unique_ptr<platform::Mesh> Build(const std::string& name, int subMeshCount = 1) const;

  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color32> colors;
  std::vector<std::vector<int>> triangles;
};

// Builds a texture from a per-pixel function of normalized coordinates (pixel centres).
std::unique_ptr<platform::Texture2D> PaintTexture(
    int width, int height, const std::string& name,
    const std::function<Color(float u, float v)>& paint, bool mipChain = true);

}  // namespace game::content
