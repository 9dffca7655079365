// VP space: a screen-centred, aspect-corrected 2D space in which equal distances on the screen
// are equal in both axes on any device. Brush radii of the sculptable mesh are measured in it.
//
// A point in front of the camera maps to (0, 0) at the screen centre, y from -1 (bottom) to +1
// (top), x from -k (left) to +k (right), with k = (referenceScreenHeight / referenceScreenWidth)
// / (H / W). Scaling a difference of two such points by GetRatioVec() gives distances in units
// of H * referenceScreenWidth / referenceScreenHeight / 2 pixels.
// Points in the camera's plane give non-finite coordinates and points behind it come out
// mirrored; callers treat non-finite points as outside any brush.
#pragma once

#include "platform/math/rotation.h"

namespace platform {
class Camera;
}

namespace game {

class VPSpace {
 public:
  VPSpace() = delete;

  static constexpr int referenceScreenWidth = 1125;
  static constexpr int referenceScreenHeight = 2436;

  // S * P * V: V the camera transform's world-to-local (+z forward), P the camera's projection,
  // S = scale(k, 1, 1). A null camera means the main camera; with neither, logs an error and
  // returns the identity.
  static platform::Matrix4x4 ComputeWorldToVPMatrix(const platform::Camera* cam);

  // The per-point projection: c = VP * (pos, 1), then (c.x, c.y) / -c.w. VP is only read.
  static platform::Vector2 FastToViewport(const platform::Vector3& pos,
                                          const platform::Matrix4x4& VP) {
    const platform::Vector4 c = VP * platform::Vector4(pos, 1.0f);
    return {c.x / -c.w, c.y / -c.w};
  }
  // As above with the depth term, and `w` set to c.w (not negated).
  static platform::Vector3 FastToViewport(const platform::Vector3& pos,
                                          const platform::Matrix4x4& VP, float& w) {
    const platform::Vector4 c = VP * platform::Vector4(pos, 1.0f);
    w = c.w;
    return {c.x / -c.w, c.y / -c.w, c.z / -c.w};
  }

  static platform::Vector2 WorldToViewportPoint(const platform::Vector3& worldPoint,
                                                const platform::Camera* cam);

  // (1, referenceScreenHeight / referenceScreenWidth) = (1, 2.1653333).
  static platform::Vector2 GetRatioVec() {
    return {1.0f,
            static_cast<float>(referenceScreenHeight) / static_cast<float>(referenceScreenWidth)};
  }
};

}  // namespace game
