/*
 * Edits transforms through their own getters and setters and keeps no state. The coordinate
 * functions share four templates that read the whole position, change one component and write it
 * back, while the layer functions recurse down the children. SetParent attaches first and then
 * leaves any reset to FinishPlacement. The asserts vanish under NDEBUG, so callers must guarantee
 * a non-null transform.
 */
#include "core/transform_util.h"

#include <cassert>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace core {
namespace {

using platform::Transform;
using platform::Vector3;

// Axis is 0, 1 or 2 for x, y or z. The change is made on the local p and takes effect at
// SetPosition: from (1, 2, 3), SetWorld<1> with 5 gives (1, 5, 3).
template <int Axis>
void SetWorld(Transform* trans, float value) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  Vector3 p = trans->Position();
  p[Axis] = value;
  trans->SetPosition(p);
}
template <int Axis>
void SetLocal(Transform* trans, float value) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  Vector3 p = trans->LocalPosition();
  p[Axis] = value;
  trans->SetLocalPosition(p);
}
// Moves along a world axis, however the parent is turned.
template <int Axis>
void AddWorld(Transform* trans, float value) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  Vector3 p = trans->Position();
  p[Axis] += value;
  trans->SetPosition(p);
}
// Moves along an axis of the parent's space, so the parent's rotation and scale shape the
// resulting world offset.
template <int Axis>
void AddLocal(Transform* trans, float value) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  Vector3 p = trans->LocalPosition();
  p[Axis] += value;
  trans->SetLocalPosition(p);
}

}  // namespace

void TransformUtil::SetPosX(Transform* trans, float x) {
  SetWorld<0>(trans, x);
}
void TransformUtil::SetPosY(Transform* trans, float y) {
  SetWorld<1>(trans, y);
}
void TransformUtil::SetPosZ(Transform* trans, float z) {
  SetWorld<2>(trans, z);
}
void TransformUtil::SetLocalPosX(Transform* trans, float x) {
  SetLocal<0>(trans, x);
}
void TransformUtil::SetLocalPosY(Transform* trans, float y) {
  SetLocal<1>(trans, y);
}
void TransformUtil::SetLocalPosZ(Transform* trans, float z) {
  SetLocal<2>(trans, z);
}
void TransformUtil::AddPosX(Transform* trans, float x) {
  AddWorld<0>(trans, x);
}
void TransformUtil::AddPosY(Transform* trans, float y) {
  AddWorld<1>(trans, y);
}
void TransformUtil::AddPosZ(Transform* trans, float z) {
  AddWorld<2>(trans, z);
}
void TransformUtil::AddLocalPosX(Transform* trans, float x) {
  AddLocal<0>(trans, x);
}
void TransformUtil::AddLocalPosY(Transform* trans, float y) {
  AddLocal<1>(trans, y);
}
void TransformUtil::AddLocalPosZ(Transform* trans, float z) {
  AddLocal<2>(trans, z);
}

void TransformUtil::RemoveAllChildren(Transform* trans) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  // Destruction is deferred, so the child list does not change while we walk a copy of it.
  const std::vector<Transform*> children = trans->Children();
  for (Transform* child : children) platform::Destroy(child->GetGameObject());
}

// Sets each child before descending into it; a transform without children ends the recursion.
void TransformUtil::SetChildLayer(Transform* trans, int layer) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  for (Transform* child : trans->Children()) {
    child->GetGameObject()->SetLayer(layer);
    SetChildLayer(child, layer);
  }
}

void TransformUtil::SetSelfAndChildLayer(Transform* trans, int layer) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  trans->GetGameObject()->SetLayer(layer);
  SetChildLayer(trans, layer);
}

void TransformUtil::SetParent(Transform* trans, Transform* parent, StayOption stayOption) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  // The flag is true for World alone, so Reset and unlisted values attach as Local does.
  trans->SetParent(parent, stayOption == StayOption::World);
  FinishPlacement(trans, stayOption);
}

void TransformUtil::FinishPlacement(Transform* trans, StayOption stayOption) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  // Tests for the two values that keep a pose rather than for Reset, so an unlisted value such as
  // 7 is reset too.
  if (stayOption != StayOption::Local && stayOption != StayOption::World) Reset(trans);
}

void TransformUtil::Reset(Transform* trans) {
  assert(trans != nullptr && "TransformUtil needs a transform");
  trans->SetLocalPosition(Vector3(0, 0, 0));
  // The scalar part comes first, which makes this the identity.
  trans->SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
  trans->SetLocalScale(Vector3(1, 1, 1));
}

}  // namespace core
