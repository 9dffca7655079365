/*
 * Turns formulas into meshes and textures. The shape methods place vertices through AddVertex and
 * join the returned indices with AddTriangle or AddQuad, so vertices must exist before the
 * triangles that use them. AddTriangle settles the winding from the vertex normals, which frees
 * the shapes from tracking corner order. Build hands the gathered arrays to a new mesh and leaves
 * the builder unchanged. PaintTexture and the noise functions share no state with the builder.
 */
#include "game/content/mesh_builder.h"

#include <algorithm>

#include "platform/render/texture2d.h"

namespace game::content {
namespace {

// Mixes a lattice point and a seed into 0..1, both ends included. The arithmetic is unsigned so
// that overflow wraps in a defined way, also for negative coordinates.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Falls back to x and then z when d is parallel to the axis tried before, since normalizing a zero
// cross product gives NaN. With d and hint both (0, 1, 0), the x axis gives (0, 0, -1).
Vector3 AnyPerpendicular(Vector3 d, Vector3 hint) {
  Vector3 p = glm::cross(d, hint);
  if (glm::dot(p, p) < 1e-10f) p = glm::cross(d, Vector3(1, 0, 0));
  if (glm::dot(p, p) < 1e-10f) p = glm::cross(d, Vector3(0, 0, 1));
  return glm::normalize(p);
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
  // floor, not a plain cast, keeps the field continuous below zero: x = -0.25 lies in cell -1 with
  // fx = 0.75.
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  const float fx = x - xi, fy = y - yi;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
  const float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Dividing by the summed amplitudes keeps the result in 0..1: three octaves weigh 0.5 + 0.25 +
// 0.125 = 0.875. `octaves` must be at least 1, or this is 0 / 0. The factor 2.03 keeps the
// octaves' lattice lines from falling on each other as they would with 2.
float FractalNoise(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 7919u) * amplitude;
    total += amplitude;
    x *= 2.03f;
    y *= 2.03f;
    amplitude *= 0.5f;
  }
  return sum / total;
}

// The four vertex arrays grow together; pushing to one alone would shift the indices.
int MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv, Color32 color) {
  positions.push_back(position);
  normals.push_back(normal);
  uvs.push_back(uv);
  colors.push_back(color);
  return VertexCount() - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c, int subMesh) {
  if (static_cast<int>(triangles.size()) <= subMesh) triangles.resize(subMesh + 1);
  // Front faces wind so that (b - a) x (c - a) points out, along the vertices' normals.
  const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
  // Swapping two corners flips a triangle that faces against its normals, so the normals passed to
  // AddVertex must already point outward.
  if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
  triangles[subMesh].insert(triangles[subMesh].end(), {a, b, c});
}

void MeshBuilder::AddQuad(int a, int b, int c, int d, int subMesh) {
  AddTriangle(a, b, c, subMesh);
  AddTriangle(a, c, d, subMesh);
}

// `radii` needs an entry for each path point, `squash` must not be 0, and neighbouring path points
// must differ, because their differences are normalized.
void MeshBuilder::AddTube(const std::vector<Vector3>& path, const std::vector<float>& radii,
                          int sides, Color32 color, int subMesh, float squash, Vector3 upHint) {
  const int n = static_cast<int>(path.size());
  if (n < 2) return;
  std::vector<int> rings;
  Vector3 side = AnyPerpendicular(glm::normalize(path[1] - path[0]), upHint);
  float length = 0;
  for (int i = 0; i < n; ++i) {
    const Vector3 tangent = glm::normalize(path[std::min(i + 1, n - 1)] - path[std::max(i - 1, 0)]);
    // Carries the previous ring's side vector along and removes its part along the new tangent, so
    // the rings follow a bend without sudden twists.
    side = glm::normalize(side - tangent * glm::dot(side, tangent));
    const Vector3 up = glm::cross(tangent, side);
    if (i > 0) length += glm::length(path[i] - path[i - 1]);
    rings.push_back(VertexCount());
    // The last vertex repeats the first position with u = 1, so the texture does not run backwards
    // across the seam.
    for (int s = 0; s <= sides; ++s) {
      const float a = 6.2831853f * s / sides;
      const Vector3 dir = side * std::cos(a) + up * (std::sin(a) * squash);
      // Dividing by squash, where the position multiplies, keeps the normal perpendicular to the
      // flattened cross-section.
      const Vector3 normal = glm::normalize(side * std::cos(a) + up * (std::sin(a) / squash));
      AddVertex(path[i] + dir * radii[i], normal, {static_cast<float>(s) / sides, length}, color);
    }
  }
  for (int i = 0; i + 1 < n; ++i) {
    for (int s = 0; s < sides; ++s) {
      AddQuad(rings[i] + s, rings[i] + s + 1, rings[i + 1] + s + 1, rings[i + 1] + s, subMesh);
    }
  }
  for (int end = 0; end < 2; ++end) {
    const int i = end == 0 ? 0 : n - 1;
    // A zero radius already closes the tube in a point, so it needs no cap.
    if (radii[i] <= 0) continue;
    const Vector3 out = glm::normalize(end == 0 ? path[0] - path[1] : path[n - 1] - path[n - 2]);
    const int center = AddVertex(path[i], out, {0.5f, 0.5f}, color);
    const int first = VertexCount();
    // The cap copies the rim with its own normals; sharing the tube's vertices would smooth the
    // shading over the edge.
    for (int s = 0; s <= sides; ++s) AddVertex(positions[rings[i] + s], out, {0, 0}, color);
    for (int s = 0; s < sides; ++s) AddTriangle(center, first + s, first + s + 1, subMesh);
  }
}

void MeshBuilder::AddEllipsoid(Vector3 center, Vector3 radii, Quaternion rotation, int segments,
                               int rings, Color32 color, int subMesh) {
  const int first = VertexCount();
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * r / rings - 1.5707963f;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 6.2831853f * s / segments;
      const Vector3 unit(std::cos(phi) * std::sin(theta), std::sin(phi),
                         std::cos(phi) * std::cos(theta));
      const Vector3 local = unit * radii;
      // Dividing by the semi-axes gives the ellipsoid's true normal, so none of them may be 0.
      const Vector3 normal = glm::normalize(rotation * (unit / radii));
      AddVertex(center + rotation * local, normal,
                {static_cast<float>(s) / segments, static_cast<float>(r) / rings}, color);
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = first + r * (segments + 1) + s, b = a + segments + 1;
      // Each pole row holds segments + 1 vertices at practically one point. The two conditions
      // leave out the triangles that would have no area there.
      if (r > 0) AddTriangle(a, a + 1, b + 1, subMesh);
      if (r + 1 < rings) AddTriangle(a, b + 1, b, subMesh);
    }
  }
}

void MeshBuilder::AddRoundedBox(Vector3 center, Vector3 halfSize, Quaternion rotation,
                                float roundness, Color32 color, int subMesh) {
  // A superellipsoid: exponent 2/roundness flattens the sides while keeping smooth edges.
  const float e = std::clamp(roundness, 0.05f, 1.0f);
  const int segments = 24, rings = 12;
  // std::pow gives NaN for a negative base with a fractional exponent, so the power is taken of
  // the magnitude and the sign put back.
  auto signedPow = [](float v, float p) { return std::copysign(std::pow(std::abs(v), p), v); };
  const int first = VertexCount();
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * r / rings - 1.5707963f;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 6.2831853f * s / segments;
      const float cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(theta),
                  st = std::sin(theta);
      const Vector3 unit(signedPow(cp, e) * signedPow(st, e), signedPow(sp, e),
                         signedPow(cp, e) * signedPow(ct, e));
      // The powers 2 - e are those of the surface's gradient. At e = 1 they match the position's
      // and the shape is a plain ellipsoid.
      const Vector3 nUnit(signedPow(cp, 2 - e) * signedPow(st, 2 - e), signedPow(sp, 2 - e),
                          signedPow(cp, 2 - e) * signedPow(ct, 2 - e));
      Vector3 normal = nUnit / halfSize;
      normal = glm::dot(normal, normal) > 0 ? glm::normalize(rotation * normal)
                                            : rotation * Vector3(0, sp > 0 ? 1.f : -1.f, 0);
      AddVertex(center + rotation * (unit * halfSize), normal,
                {static_cast<float>(s) / segments, static_cast<float>(r) / rings}, color);
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = first + r * (segments + 1) + s, b = a + segments + 1;
      if (r > 0) AddTriangle(a, a + 1, b + 1, subMesh);
      if (r + 1 < rings) AddTriangle(a, b + 1, b, subMesh);
    }
  }
}

std::unique_ptr<platform::Mesh> MeshBuilder::Build(const std::string& name,
                                                   int subMeshCount) const {
  auto mesh = std::make_unique<platform::Mesh>(name);
  mesh->SetVertices(positions);
  mesh->SetNormals(normals);
  mesh->SetUv(uvs);
  mesh->SetColors32(colors);
  // A requested sub-mesh that got no triangles still counts, so the mesh keeps the number its
  // caller asked for.
  mesh->SetSubMeshCount(std::max(subMeshCount, static_cast<int>(triangles.size())));
  for (int i = 0; i < static_cast<int>(triangles.size()); ++i) mesh->SetTriangles(triangles[i], i);
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

std::unique_ptr<platform::Texture2D> PaintTexture(
    int width, int height, const std::string& name,
    const std::function<Color(float u, float v)>& paint, bool mipChain) {
  auto texture =
      platform::Texture2D::Create(width, height, platform::TextureFormat::RGBA32, mipChain, name);
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color c = paint((x + 0.5f) / width, (y + 0.5f) / height);
      // Clamping comes first because an out-of-range float does not fit the byte; adding 0.5
      // rounds to nearest, so 0.5 becomes 128.
      auto to8 = [](float v) { return static_cast<uint8_t>(Saturate(v) * 255.0f + 0.5f); };
      pixels[static_cast<size_t>(y) * width + x] = Color32{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
  }
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

}  // namespace game::content
