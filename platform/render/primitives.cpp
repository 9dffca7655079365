/*
 * Builds quad, sphere and cube meshes from computed positions, normals and uv. The sphere and cube
 * list their triangles without regard to winding and let OrientOutward settle it before the
 * vectors are moved into the mesh; the quad is written out in its final order.
 */
#include "platform/render/primitives.h"

#include <cmath>

namespace platform {
namespace {

// Orders every triangle so that it winds clockwise seen from outside (its face normal by
// RecalculateNormals' rule points away from `inside`).
void OrientOutward(const std::vector<Vector3>& v, std::vector<int>& tris, Vector3 inside) {
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
    const Vector3 n = glm::cross(b - a, c - a);
    // Compares the face normal with the direction from inside to the triangle's centre; swapping
    // two indices reverses the winding. This suits shapes whose faces all look away from that one
    // point, such as those centred on it.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
  }
}

}  // namespace

std::unique_ptr<Mesh> Primitives::Quad(float width, float height) {
  auto mesh = std::make_unique<Mesh>("Quad");
  const float w = width * 0.5f, h = height * 0.5f;
  mesh->SetVertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  // Fewer than 3 segments or 2 rings would enclose no volume.
  segments = segments < 3 ? 3 : segments;
  rings = rings < 2 ? 2 : rings;
  auto mesh = std::make_unique<Mesh>("Sphere");
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float theta = v * 3.14159265358979f;  // from the south pole (v = 0) up
    const float y = -std::cos(theta), ring = std::sin(theta);
    // The last column repeats the first position with u = 1, so the texture does not run backwards
    // across the seam. The defaults give 17 * 33 = 561 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float phi = u * 6.28318530717959f;
      const Vector3 n(ring * std::sin(phi), y, -ring * std::cos(phi));
      vertices.push_back(n * radius);
      normals.push_back(n);
      uv.emplace_back(u, v);
    }
  }
  std::vector<int> tris;
  const int stride = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // Corners of one grid cell, c and d lying one ring above a and b: with 32 segments, r = 1
      // and s = 0 give 33, 34, 66 and 67.
      const int a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // At the south pole a and b coincide, and at the north pole c and d do, so each of those
      // cells keeps only its one triangle with area.
      if (r > 0) tris.insert(tris.end(), {a, c, b});
      if (r < rings - 1) tris.insert(tris.end(), {b, c, d});
    }
  }
  OrientOutward(vertices, tris, Vector3(0));
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(tris));
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> Primitives::Cube(float size) {
  auto mesh = std::make_unique<Mesh>("Cube");
  const float h = size * 0.5f;
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : axes) {
    // The y faces need another up vector, since one parallel to n would make the cross product
    // zero.
    const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Vector3 right = glm::cross(up, n);
    const int base = static_cast<int>(vertices.size());
    const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    // Each face gets its own four vertices, 24 in all, because a corner shared between faces could
    // hold only one normal.
    for (const Vector2& c : corners) {
      vertices.push_back((n + right * c.x + up * c.y) * h);
      normals.push_back(n);
      uv.emplace_back(c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f);
    }
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // The order above winds inward, since cross(up, right) is -n here, so this call turns every
  // triangle: 0, 1, 2 becomes 0, 2, 1.
  OrientOutward(vertices, tris, Vector3(0));
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(tris));
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace platform
