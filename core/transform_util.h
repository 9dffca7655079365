// Position setters, layer and hierarchy helpers over transforms.
//
// None of these tests the transform for null: passing null is a programming error.
#pragma once

#include <cstdint>

#include "platform/scene/transform.h"

namespace core {

class TransformUtil {
 public:
  TransformUtil() = delete;

  // Placement under a new parent. Any other value behaves as Reset.
  enum class StayOption : int32_t {
    Local = 0,  // local position, rotation and scale stay; the world pose does not
    World = 1,  // the world pose stays
    Reset = 2,  // as Local, then local position zero, rotation identity, scale one
  };

  // One coordinate of the world or local position; the others stay.
  static void SetPosX(platform::Transform* trans, float x);
  static void SetPosY(platform::Transform* trans, float y);
  static void SetPosZ(platform::Transform* trans, float z);
  static void SetLocalPosX(platform::Transform* trans, float x);
  static void SetLocalPosY(platform::Transform* trans, float y);
  static void SetLocalPosZ(platform::Transform* trans, float z);
  static void AddPosX(platform::Transform* trans, float x);
  static void AddPosY(platform::Transform* trans, float y);
  static void AddPosZ(platform::Transform* trans, float z);
  static void AddLocalPosX(platform::Transform* trans, float x);
  static void AddLocalPosY(platform::Transform* trans, float y);
  static void AddLocalPosZ(platform::Transform* trans, float z);

  // Destroys the object of every direct child at the end of the frame.
  static void RemoveAllChildren(platform::Transform* trans);
  // The layer of every descendant (depth first, children in index order); not trans itself.
  static void SetChildLayer(platform::Transform* trans, int layer);
  static void SetSelfAndChildLayer(platform::Transform* trans, int layer);

  static void SetParent(platform::Transform* trans, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local);
  // The rest of the placement once the object is under its parent (attached keeping its world
  // pose for World, its local values otherwise): Reset for every value but Local and World.
  // SetParent and the instantiating helpers (ObjectUtil, game's LoadTool) all place through it.
  static void FinishPlacement(platform::Transform* trans, StayOption stayOption);
  // Local position (0, 0, 0), rotation identity, scale (1, 1, 1).
  static void Reset(platform::Transform* trans);
};

}  // namespace core
