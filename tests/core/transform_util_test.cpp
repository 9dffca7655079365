/*
 * Checks transform and hierarchy helpers on a two-level scene: a parent at world z 10 scaled by 2,
 * and a child at local (1, 1, 1), which puts the child at world (2, 2, 12). The scale makes world
 * and local numbers differ, so a helper that writes in the wrong space fails. The fixture builds a
 * new pair for each test.
 */
#include "core/transform_util.h"

#include <gtest/gtest.h>

#include "core/transform_extensions.h"
#include "platform/host/headless_host.h"
#include "platform/scene/game_object.h"

namespace core {
namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

class TransformUtilTest : public ::testing::Test {
 protected:
  TransformUtilTest() {
    parent = GameObject::Create("parent")->GetTransform();
    parent->SetLocalPose(Vector3(0, 0, 10), platform::Quaternion(1, 0, 0, 0), Vector3(2, 2, 2));
    child = GameObject::Create("child", parent)->GetTransform();
    child->SetLocalPosition(Vector3(1, 1, 1));
  }
  // As a member, the host is built before the constructor body creates objects.
  platform::HeadlessHost host;
  Transform* parent;
  Transform* child;
};

TEST_F(TransformUtilTest, WorldAndLocalAxisSettersAndAdders) {
  TransformExtensions::AddPosZ(child, 1);  // world z 12 -> 13
  EXPECT_FLOAT_EQ(child->Position().z, 13);
  EXPECT_FLOAT_EQ(child->LocalPosition().z, 1.5f);
  TransformUtil::AddLocalPosZ(child, 1);
  EXPECT_FLOAT_EQ(child->LocalPosition().z, 2.5f);
  // World x 4 under a parent at x 0 with scale 2 is local x 2, which the last comparison reads.
  TransformUtil::SetPosX(child, 4);
  EXPECT_FLOAT_EQ(child->Position().x, 4);
  EXPECT_FLOAT_EQ(child->Position().y, 2);  // untouched
  TransformExtensions::SetLocalPosY(child, -1);
  EXPECT_EQ(child->LocalPosition(), Vector3(2, -1, 2.5f));
}

TEST_F(TransformUtilTest, LayersOfChildrenAndSelf) {
  Transform* leaf = GameObject::Create("leaf")->GetTransform();
  TransformUtil::SetChildLayer(leaf, 5);
  EXPECT_EQ(leaf->GetGameObject()->Layer(), 0);
  TransformUtil::SetSelfAndChildLayer(leaf, 5);
  EXPECT_EQ(leaf->GetGameObject()->Layer(), 5);

  Transform* grandchild = GameObject::Create("grandchild", child)->GetTransform();
  TransformUtil::SetChildLayer(parent, 7);
  EXPECT_EQ(parent->GetGameObject()->Layer(), 0);
  EXPECT_EQ(child->GetGameObject()->Layer(), 7);
  EXPECT_EQ(grandchild->GetGameObject()->Layer(), 7);
}

TEST_F(TransformUtilTest, RemoveAllChildrenTakesEffectAtTheEndOfTheFrame) {
  platform::Handle<GameObject> kid(child->GetGameObject());
  // Removal is deferred: the child is still counted until the step ends the frame, and the handle
  // then reads as empty.
  TransformUtil::RemoveAllChildren(parent);
  EXPECT_EQ(parent->ChildCount(), 1);
  host.Step();
  EXPECT_FALSE(kid);
  EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(TransformUtilTest, SetParentByStayOption) {
  Transform* t = GameObject::Create("t")->GetTransform();
  t->SetLocalPosition(Vector3(1, 0, 0));
  TransformUtil::SetParent(t, parent);  // Local
  EXPECT_EQ(t->LocalPosition(), Vector3(1, 0, 0));
  // Keeping the world position gives x = 1 * 2 and z = 10, both from the parent's pose.
  TransformUtil::SetParent(t, nullptr, TransformUtil::StayOption::World);
  EXPECT_EQ(t->Position(), Vector3(2, 0, 10));
  // A value outside the named options sets local position to zero and local scale to one.
  TransformUtil::SetParent(t, parent, static_cast<TransformUtil::StayOption>(9));  // Reset
  EXPECT_EQ(t->LocalPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(t->LocalScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace core
