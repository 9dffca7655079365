// The per-vertex projection of a brush call: VPSpace::FastToViewport with one matrix, kept as
// the three rows it needs (x, y and w) so that the loop over a mesh's vertices inlines it.
//
// The clip coordinates are bit-identical to VPSpace's (the same products summed in the same
// order, (m0 x + m1 y) + (m2 z + m3)); x and y are then scaled by one reciprocal of -w instead
// of two divisions, so the result may differ from VPSpace::FastToViewport in the last bit. A
// point in the camera's plane still comes out non-finite (or NaN at the camera itself).
#pragma once

#include "platform/math/rotation.h"

namespace game {

class VPProjector {
 public:
  explicit VPProjector(const platform::Matrix4x4& VP)
      : x_(Row(VP, 0)), y_(Row(VP, 1)), w_(Row(VP, 3)) {}

  platform::Vector2 operator()(const platform::Vector3& pos) const {
    const float inverse = 1.0f / -Dot(w_, pos);
    return {Dot(x_, pos) * inverse, Dot(y_, pos) * inverse};
  }

 private:
  static platform::Vector4 Row(const platform::Matrix4x4& m, int r) {
    return {m[0][r], m[1][r], m[2][r], m[3][r]};
  }
  static float Dot(const platform::Vector4& row, const platform::Vector3& p) {
    return (row.x * p.x + row.y * p.y) + (row.z * p.z + row.w * 1.0f);
  }

  platform::Vector4 x_, y_, w_;
};

}  // namespace game
