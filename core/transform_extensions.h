// Forwarders to TransformUtil taking the transform first, under the same names.
#pragma once

#include "core/transform_util.h"

namespace core {

// Adds no check and no state of its own: each call goes straight through, so the non-null
// requirement and the deferred destruction in TransformUtil hold here unchanged. Behaviour is
// changed there, but a changed signature has to be repeated here.
class TransformExtensions {
 public:
  TransformExtensions() = delete;
  using StayOption = TransformUtil::StayOption;
  using Transform = platform::Transform;

  static void SetPosX(Transform* trans, float x) { TransformUtil::SetPosX(trans, x); }
  static void SetPosY(Transform* trans, float y) { TransformUtil::SetPosY(trans, y); }
  static void SetPosZ(Transform* trans, float z) { TransformUtil::SetPosZ(trans, z); }
  static void SetLocalPosX(Transform* trans, float x) { TransformUtil::SetLocalPosX(trans, x); }
  static void SetLocalPosY(Transform* trans, float y) { TransformUtil::SetLocalPosY(trans, y); }
  static void SetLocalPosZ(Transform* trans, float z) { TransformUtil::SetLocalPosZ(trans, z); }
  static void AddPosX(Transform* trans, float x) { TransformUtil::AddPosX(trans, x); }
  static void AddPosY(Transform* trans, float y) { TransformUtil::AddPosY(trans, y); }
  static void AddPosZ(Transform* trans, float z) { TransformUtil::AddPosZ(trans, z); }
  static void AddLocalPosX(Transform* trans, float x) { TransformUtil::AddLocalPosX(trans, x); }
  static void AddLocalPosY(Transform* trans, float y) { TransformUtil::AddLocalPosY(trans, y); }
  static void AddLocalPosZ(Transform* trans, float z) { TransformUtil::AddLocalPosZ(trans, z); }
  // The children still exist when this returns, since their objects are destroyed at the end of
  // the frame.
  static void RemoveAllChildren(Transform* trans) { TransformUtil::RemoveAllChildren(trans); }
  static void SetChildLayer(Transform* trans, int layer) {
    TransformUtil::SetChildLayer(trans, layer);
  }
  static void SetSelfAndChildLayer(Transform* trans, int layer) {
    TransformUtil::SetSelfAndChildLayer(trans, layer);
  }
  // Both arguments are passed on explicitly, so the defaults declared in TransformUtil::SetParent
  // have no effect on calls made here; keep the two sets equal. SetParent(t) passes a null parent
  // and Local.
  static void SetParent(Transform* trans, Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local) {
    TransformUtil::SetParent(trans, parent, stayOption);
  }
  static void Reset(Transform* trans) { TransformUtil::Reset(trans); }
};

}  // namespace core
