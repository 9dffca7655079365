// The triangles a mesh collider is built from, in the mesh's own space.
#pragma once

#include <span>
#include <vector>

#include "platform/math/rotation.h"

namespace platform {

struct TriangleMeshData {
  std::vector<Vector3> positions;
  // Three vertex indices per triangle. The front of triangle (a, b, c) is the side that
  // cross(b - a, c - a) points to (clockwise seen from the front, in our left-handed world).
  std::vector<int> triangles;
  // Empty, or one texture coordinate per position.
  std::vector<Vector2> uv;
};

// The same arrays without copying them (from TriangleMeshData or a Mesh's own arrays); valid
// while the arrays are.
struct TriangleMeshView {
  std::span<const Vector3> positions;
  std::span<const int> triangles;
  std::span<const Vector2> uv;

  TriangleMeshView() = default;
  TriangleMeshView(std::span<const Vector3> positions, std::span<const int> triangles,
                   std::span<const Vector2> uv)
      : positions(positions), triangles(triangles), uv(uv) {}
  TriangleMeshView(const TriangleMeshData& data)  // NOLINT: implicit on purpose
      : positions(data.positions), triangles(data.triangles), uv(data.uv) {}
};

}  // namespace platform
