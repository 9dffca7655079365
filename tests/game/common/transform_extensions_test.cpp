/*
 * Checks that the transform helpers move an object in world or local space, one axis or a whole
 * vector at a time, and that clearing a parent's children takes effect only at the host's next
 * step.
 */
#include "game/common/transform_extensions.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/scene/game_object.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

TEST(GameTransformExtensionsTest, AxisHelpersWorkInWorldOrLocalSpace) {
  platform::HeadlessHost host;
  auto* parent = GameObject::Create("parent")->GetTransform();
  parent->SetPosition(Vector3(10, 0, 0));
  auto* sponge = GameObject::Create("sponge", parent)->GetTransform();
  TransformExtensions::SetLocal_X(sponge, 1);
  EXPECT_FLOAT_EQ(sponge->Position().x, 11);
  TransformExtensions::Set_X(sponge, 3);
  // The parent stands at x 10, so world x 3 is local 3 - 10 = -7.
  EXPECT_FLOAT_EQ(sponge->LocalPosition().x, -7);
  TransformExtensions::Add_Y(sponge, 2);
  TransformExtensions::AddLocal_Z(sponge, 5);
  TransformExtensions::Add(sponge, Vector3(1, 1, 1));
  TransformExtensions::AddLocal(sponge, Vector3(0, 0, 1));
  // x is -7 + 1 = -6, y is 2 + 1 = 3, z is 5 + 1 + 1 = 7. World and local steps add up alike
  // because the parent is neither turned nor scaled.
  EXPECT_EQ(sponge->LocalPosition(), Vector3(-6, 3, 7));
  sponge->SetLocalEulerAngles(Vector3(10, 20, 30));
  sponge->SetLocalScale(Vector3(2, 2, 2));
  TransformExtensions::SetZero(sponge);
  EXPECT_EQ(sponge->LocalPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(sponge->LocalScale(), Vector3(1, 1, 1));
  EXPECT_EQ(sponge->LocalRotation(), platform::Quaternion(1, 0, 0, 0));
}

TEST(GameTransformExtensionsTest, RemoveAllChildrenIgnoresNullAndDefersDestruction) {
  platform::HeadlessHost host;
  TransformExtensions::RemoveAllChildren(nullptr);
  auto* parent = GameObject::Create("parent")->GetTransform();
  GameObject::Create("a", parent);
  GameObject::Create("b", parent);
  TransformExtensions::RemoveAllChildren(parent);
  // Both children stay attached until the step below.
  EXPECT_EQ(parent->ChildCount(), 2);
  host.Step();
  EXPECT_EQ(parent->ChildCount(), 0);
}

}  // namespace
}  // namespace game
