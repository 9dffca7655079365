/*
 * Checks how transforms combine local values into world poses, how they behave when parents
 * change, and how objects and components are found in a hierarchy. The fixture provides a parent
 * with one child; tests set local or world values on either and read the result from the other
 * side of the conversion. World poses are compared with a tolerance because they pass through
 * float rotation and scale. The last test covers component lookup up and down a chain of three
 * objects, where inactive ones count only on request.
 */
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include "tests/platform/support/expect_near.h"

#include "platform/host/headless_host.h"

namespace platform {
namespace {

using testing::ExpectNear;

class TransformTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order: the host must come first because creating
  // objects needs its world, and the parent must exist before the child is made under it.
  HeadlessHost host;
  Transform* parent = GameObject::Create("parent")->GetTransform();
  Transform* child = GameObject::Create("child", parent)->GetTransform();
};

TEST_F(TransformTest, WorldPoseComposesThroughTheChainAndFollowsParentChanges) {
  parent->SetLocalPosition({0, -0.01f, 0.46f});
  parent->SetLocalEulerAngles({0, 180, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({0.01f, 0, 0});
  // The child's local x of 0.01 is doubled by the parent's scale, turned to -0.02 by the 180
  // degree yaw, then offset by the parent's position.
  ExpectNear(child->Position(), Vector3(-0.02f, -0.01f, 0.46f));
  ExpectNear(child->Forward(), Vector3(0, 0, -1));
  ExpectNear(child->LossyScale(), Vector3(2, 2, 2));
  ExpectNear(child->InverseTransformPoint(child->Position()), Vector3(0, 0, 0));

  uint64_t changes = child->ChangeCount();
  parent->SetLocalPosition({1, 0, 0});  // the cached world pose must follow
  // Same offset from the new parent position: 1 - 0.02 = 0.98.
  ExpectNear(child->Position(), Vector3(0.98f, 0, 0));
  EXPECT_GT(child->ChangeCount(), changes);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  parent->SetPosition({1, 2, 3});
  parent->SetEulerAngles({0, 90, 0});
  Transform* loose = GameObject::Create("loose")->GetTransform();
  loose->SetPosition({5, 0, 0});

  loose->SetParent(parent, true);
  ExpectNear(loose->Position(), Vector3(5, 0, 0));
  EXPECT_EQ(loose->Parent(), parent);
  EXPECT_EQ(parent->ChildCount(), 2);

  // Without a parent, local and world space coincide, so the kept local values now serve as the
  // world position.
  loose->SetParent(nullptr, false);
  Vector3 local = loose->LocalPosition();
  ExpectNear(loose->Position(), local);
}

TEST_F(TransformTest, SetPositionAndRotationAreWorldValuesUnderARotatedParent) {
  parent->SetEulerAngles({0, 180, 0});
  child->SetPosition({0.027f, -0.0192f, 0.378f});
  child->SetRotation(EulerToQuat({10, 0, 0}));
  ExpectNear(child->Position(), Vector3(0.027f, -0.0192f, 0.378f));
  // The tolerance is wider here because the angle, in degrees, is recovered from a rotation
  // composed with the parent's.
  ExpectNear(child->EulerAngles(), Vector3(10, 0, 0), 1e-3f);
}

TEST_F(TransformTest, FindsChildrenByNameOrPathAndOrdersSiblings) {
  Transform* tip = GameObject::Create("tip", child)->GetTransform();
  Transform* second = GameObject::Create("second", parent)->GetTransform();
  EXPECT_EQ(parent->Find("child/tip"), tip);
  EXPECT_EQ(parent->Find("missing"), nullptr);
  EXPECT_EQ(second->SiblingIndex(), 1);
  second->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), second);
  EXPECT_EQ(tip->Root(), parent);
  EXPECT_TRUE(tip->IsChildOf(parent));
  EXPECT_FALSE(parent->IsChildOf(tip));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

struct Marker : Behaviour {};

TEST(ComponentLookup, SearchesChildrenAndParentsWithOrWithoutInactiveObjects) {
  HeadlessHost host;
  GameObject* root = GameObject::Create("root");
  GameObject* middle = GameObject::Create("middle", root->GetTransform());
  GameObject* leaf = GameObject::Create("leaf", middle->GetTransform());
  Marker* marker = leaf->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
  // The upward search starts at the object itself, so the leaf's own Transform is the answer, not
  // the one above it.
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->GetTransform());
  // This makes the leaf inactive too, though its own flag is unchanged, so the marker is found
  // only when inactive objects are included.
  middle->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
  EXPECT_EQ(marker->GetComponent<Marker>(), marker);
  Marker* rootMarker = root->AddComponent<Marker>();
  // The inactive leaf is skipped on the way up; the active root answers.
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), rootMarker);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(true), marker);
}

}  // namespace
}  // namespace platform
