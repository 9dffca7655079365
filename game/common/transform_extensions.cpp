/*
 * Moves, resets and empties transforms. The per-axis functions all go through one template that
 * reads a whole position, alters one coordinate and writes the whole position back, so they differ
 * only in their template arguments: axis, world or local space, and add or replace. The remaining
 * functions act on the transform directly.
 */
#include "game/common/transform_extensions.h"

#include <cassert>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace game {

using platform::Transform;
using platform::Vector3;

namespace {
// Axis is 0, 1 or 2 for x, y or z. With World and Add set and Axis 1, a world position of (1, 2,
// 3) and a value of 5 give (1, 7, 3). Under a rotated parent, changing one world coordinate can
// change several local ones.
template <int Axis, bool World, bool Add>
void Change(Transform* trans, float value) {
  assert(trans != nullptr && "TransformExtensions needs a transform");
  Vector3 p = World ? trans->Position() : trans->LocalPosition();
  p[Axis] = Add ? p[Axis] + value : value;
  if (World) {
    trans->SetPosition(p);
  } else {
    trans->SetLocalPosition(p);
  }
}
}  // namespace

void TransformExtensions::Set_X(Transform* t, float v) {
  Change<0, true, false>(t, v);
}
void TransformExtensions::Set_Y(Transform* t, float v) {
  Change<1, true, false>(t, v);
}
void TransformExtensions::Set_Z(Transform* t, float v) {
  Change<2, true, false>(t, v);
}
void TransformExtensions::SetLocal_X(Transform* t, float v) {
  Change<0, false, false>(t, v);
}
void TransformExtensions::SetLocal_Y(Transform* t, float v) {
  Change<1, false, false>(t, v);
}
void TransformExtensions::SetLocal_Z(Transform* t, float v) {
  Change<2, false, false>(t, v);
}
void TransformExtensions::Add_X(Transform* t, float v) {
  Change<0, true, true>(t, v);
}
void TransformExtensions::Add_Y(Transform* t, float v) {
  Change<1, true, true>(t, v);
}
void TransformExtensions::Add_Z(Transform* t, float v) {
  Change<2, true, true>(t, v);
}
void TransformExtensions::AddLocal_X(Transform* t, float v) {
  Change<0, false, true>(t, v);
}
void TransformExtensions::AddLocal_Y(Transform* t, float v) {
  Change<1, false, true>(t, v);
}
void TransformExtensions::AddLocal_Z(Transform* t, float v) {
  Change<2, false, true>(t, v);
}

// The offset runs along the world axes, whatever the object's own rotation.
void TransformExtensions::Add(Transform* trans, Vector3 add) {
  assert(trans != nullptr && "TransformExtensions needs a transform");
  trans->SetPosition(trans->Position() + add);
}

// The offset is measured in the parent's space, so a rotated or scaled parent changes the
// resulting world movement.
void TransformExtensions::AddLocal(Transform* trans, Vector3 offset) {
  assert(trans != nullptr && "TransformExtensions needs a transform");
  trans->SetLocalPosition(trans->LocalPosition() + offset);
}

void TransformExtensions::RemoveAllChildren(Transform* target) {
  if (target == nullptr) return;
  const std::vector<Transform*> children = target->Children();
  // Unlike ToolUnit::RemoveAllChildrenImmediate, this doesn't detach the children, so they stay
  // under `target` until they are destroyed.
  for (Transform* child : children) platform::Destroy(child->GetGameObject());
}

void TransformExtensions::SetZero(Transform* target) {
  assert(target != nullptr && "TransformExtensions needs a transform");
  target->SetLocalEulerAngles(Vector3(0, 0, 0));
  target->SetLocalPosition(Vector3(0, 0, 0));
  target->SetLocalScale(Vector3(1, 1, 1));
}

}  // namespace game
