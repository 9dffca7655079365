// Axis-aligned bounding boxes.
#pragma once

#include <glm/glm.hpp>

#include "platform/math/rotation.h"

namespace platform {

// Stores a box as its center and half its size, and works out size and corners from those on each
// call. A size of (2, 4, 6) is kept as extents (1, 2, 3).
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size

  Bounds() = default;
  Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  Vector3 Size() const { return extents * 2.0f; }
  void SetSize(Vector3 size) { extents = size * 0.5f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
  }
  // A default box already holds the origin: adding (2, 0, 0) gives center and extents (1, 0, 0).
  void Encapsulate(Vector3 point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
  bool Contains(Vector3 p) const {
    return glm::all(glm::lessThanEqual(Min(), p)) && glm::all(glm::lessThanEqual(p, Max()));
  }
  // The box around this box transformed by `m`.
  Bounds Transformed(const Matrix4x4& m) const;
};

}  // namespace platform
