// The game's own per-axis position helpers on transforms (all but RemoveAllChildren expect a
// transform; passing null is a programming error).
#pragma once

#include "platform/math/rotation.h"
#include "platform/scene/transform.h"

namespace game {

class TransformExtensions {
 public:
  TransformExtensions() = delete;
  using Transform = platform::Transform;

  // One coordinate of the world position.
  static void Set_X(Transform* trans, float x);
  static void Set_Y(Transform* trans, float y);
  static void Set_Z(Transform* trans, float z);
  // One coordinate of the local position.
  static void SetLocal_X(Transform* trans, float x);
  static void SetLocal_Y(Transform* trans, float y);
  static void SetLocal_Z(Transform* trans, float z);
  static void Add_X(Transform* trans, float x);
  static void Add_Y(Transform* trans, float y);
  static void Add_Z(Transform* trans, float z);
  static void AddLocal_X(Transform* trans, float x);
  static void AddLocal_Y(Transform* trans, float y);
  static void AddLocal_Z(Transform* trans, float z);
  static void Add(Transform* trans, platform::Vector3 add);
  static void AddLocal(Transform* trans, platform::Vector3 offset);
  // Nothing for null; otherwise the object of every direct child is destroyed at frame end.
  static void RemoveAllChildren(Transform* target);
  // Local angles (0, 0, 0), position (0, 0, 0), scale (1, 1, 1).
  static void SetZero(Transform* target);
};

}  // namespace game
