// The triangles a mesh collider is built from, in the mesh's own space.
#pragma once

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

}  // namespace platform
