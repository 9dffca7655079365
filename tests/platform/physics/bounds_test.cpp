/*
 * Checks the world-space box that GetBounds reports for box, sphere, capsule and mesh colliders
 * once position, local centre, scale and rotation are applied, and for a disabled collider.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"

namespace platform::testing {
namespace {

using ColliderBoundsTest = PhysicsScene;

TEST_F(ColliderBoundsTest, AreTheWorldBoxAroundEachShape) {
  BoxCollider* box = Box("box", {1, 2, 3}, {2, 4, 6});
  box->SetCenter({0, 0, 1});
  box->GetTransform()->SetLocalScale({1, 0.5f, 1});
  // The centre offset adds to the position, 3 + 1 = 4 in z; the scale halves only the height, 4 to
  // 2.
  ExpectNear(box->GetBounds().center, {1, 2, 4});
  ExpectNear(box->GetBounds().Size(), {2, 2, 6});
  box->GetTransform()->SetEulerAngles({0, 90, 0});  // depth and width swap
  ExpectNear(box->GetBounds().Size(), {6, 2, 2});

  SphereCollider* sphere = Sphere("sphere", {0, 0, 0}, 0.5f);
  // The largest scale by absolute value sets the radius: 0.5 * 3 = 1.5, so 3 across.
  sphere->GetTransform()->SetLocalScale({1, -3, 1});
  ExpectNear(sphere->GetBounds().Size(), {3, 3, 3});

  auto* capsule = Object("capsule", {0, 0, 0})->AddComponent<CapsuleCollider>();
  capsule->SetHeight(3);
  // Direction 2 lays the height along z.
  capsule->SetDirection(2);
  ExpectNear(capsule->GetBounds().Size(), {1, 1, 3});

  MeshCollider* quad = MeshQuad("quad", {0, 0, 5}, 2.0f);
  quad->GetTransform()->SetLocalScale({2, 1, 1});
  ExpectNear(quad->GetBounds().center, {0, 0, 5});
  ExpectNear(quad->GetBounds().Size(), {4, 2, 0});

  // A disabled collider reports an empty box at the origin, not its last bounds.
  box->SetEnabled(false);
  EXPECT_EQ(box->GetBounds().Size(), Vector3(0, 0, 0));
  EXPECT_EQ(box->GetBounds().center, Vector3(0, 0, 0));
}

}  // namespace
}  // namespace platform::testing
