/*
 * Checks ray queries against colliders placed at simple coordinates, so that the expected hits can
 * be worked out by hand. The tests build their colliders with the fixture's helpers, cast mostly
 * from the origin along +z, and compare the point, normal, distance or collider that comes back.
 * No frame is stepped between a change and the next query, so moves, layer changes, disabling and
 * destruction must count at once. Tests that expect an error create a LogCapture before the call
 * that causes it.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/log.h"

namespace platform::testing {
namespace {

constexpr Vector3 kForward{0, 0, 1};

using RaycastTest = PhysicsScene;

// One row of the table: a collider to build, the ray to cast and the hit it must give. The
// distance is not stored, since the test derives it from origin and point.
struct ShapeCase {
  const char* name;
  // Held as a function so that the collider is created after its own case's host, not while the
  // table is being filled.
  std::function<void()> build;  // one collider centred at (0, 0, 5)
  Vector3 origin;
  Vector3 direction;
  Vector3 point;
  Vector3 normal;
};

TEST_F(RaycastTest, FindsTheEntryPointNormalAndDistanceOnEachShape) {
  const float s = std::sqrt(0.5f);
  const ShapeCase cases[] = {
      {"box face",
       [] {
         Box("box", {0, 0, 5}, {2, 2, 2});
       },
       {0.5f, 0.25f, 0},
       kForward,
       {0.5f, 0.25f, 4},
       {0, 0, -1}},
      {"box from the side",
       [] {
         Box("box", {0, 0, 5}, {2, 2, 2});
       },
       {-3, 0.5f, 5.5f},
       {1, 0, 0},
       {-1, 0.5f, 5.5f},
       {-1, 0, 0}},
      {"rotated box",
       [] {
         // Turned by 45 degrees, the box points an edge at the viewer, at z = 5 - sqrt(2) = 5 -
         // 2s. From there the face recedes one unit per unit of x, so at x = 0.3 the ray enters at
         // 5.3 - 2s, about 3.886.
         Box("box", {0, 0, 5}, {2, 2, 2})->GetTransform()->SetEulerAngles({0, 45, 0});
       },
       {0.3f, 0, 0},
       kForward,
       {0.3f, 0, 5.3f - 2 * s},
       {s, 0, -s}},
      {"sphere",
       [] {
         // At x = 0.6 the surface lies sqrt(1 - 0.36) = 0.8 in front of the centre, hence z = 4.2.
         // The normal is the hit point minus the centre.
         Sphere("sphere", {0, 0, 5}, 1.0f);
       },
       {0.6f, 0, 0},
       kForward,
       {0.6f, 0, 4.2f},
       {0.6f, 0, -0.8f}},
      {"sphere, slanted ray",
       [] {
         // The ray aims at a point already known to be on the sphere (0.36 + 0.64 = 1), so the
         // distance must be sqrt(18), about 4.243.
         Sphere("sphere", {0, 0, 5}, 1.0f);
       },
       {0, 0, 0},
       glm::normalize(Vector3(0, 0.6f, 4.2f)),
       {0, 0.6f, 4.2f},
       {0, 0.6f, -0.8f}},
      {"capsule side",
       [] {
         auto* c = Object("capsule", {0, 0, 5})->AddComponent<CapsuleCollider>();
         // The radius stays at its default, which the hit at z = 4.5 requires to be 0.5.
         c->SetHeight(3);
       },
       {0, 0.5f, 0},
       kForward,
       {0, 0.5f, 4.5f},
       {0, 0, -1}},
      {"capsule end",
       [] {
         auto* c = Object("capsule", {0, 0, 5})->AddComponent<CapsuleCollider>();
         // The height includes the rounded ends, so the upper cap is centred at y = 1.5 - 0.5 = 1.
         // The ray passes 0.3 above that, where the cap is sqrt(0.25 - 0.09) = 0.4 deep: z = 4.6,
         // and the normal is (0.3, -0.4) / 0.5.
         c->SetHeight(3);
       },
       {0, 1.3f, 0},
       kForward,
       {0, 1.3f, 4.6f},
       {0, 0.6f, -0.8f}},
      {"capsule along x",
       [] {
         auto* c = Object("capsule", {0, 0, 5})->AddComponent<CapsuleCollider>();
         c->SetHeight(3);
         // Direction 0 lays the long axis along x, so the previous case's numbers return with x
         // and y exchanged.
         c->SetDirection(0);
       },
       {1.3f, 0, 0},
       kForward,
       {1.3f, 0, 4.6f},
       {0.6f, 0, -0.8f}},
      {"capsule shorter than its width is a sphere",
       [] {
         auto* c = Object("capsule", {0, 0, 5})->AddComponent<CapsuleCollider>();
         c->SetRadius(1);
         // Less than twice the radius leaves no straight part. The radius wins over the height,
         // giving the same hit as the unit sphere above.
         c->SetHeight(0.5f);
       },
       {0.6f, 0, 0},
       kForward,
       {0.6f, 0, 4.2f},
       {0.6f, 0, -0.8f}},
      {"mesh",
       [] {
         // The point (0.5, -0.5) lies in the quad's second triangle, so testing the first one
         // alone would miss.
         MeshQuad("quad", {0, 0, 5});
       },
       {0.5f, -0.5f, 0},
       kForward,
       {0.5f, -0.5f, 5},
       {0, 0, -1}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case gives it an empty scene, so colliders of earlier rows cannot be
    // hit.
    HeadlessHost local{{.timeStep = 0.02f}};
    c.build();
    auto hit = Physics::Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit.has_value());
    ExpectNear(hit->point, c.point);
    ExpectNear(hit->normal, c.normal);
    EXPECT_NEAR(hit->distance, glm::length(c.point - c.origin), 1e-4f);
    ASSERT_TRUE(hit->collider);
    // The case's object is the only one in the local host's scene, so it must be the first root.
    EXPECT_EQ(hit->collider->GetGameObject(), local.Engine().GetWorld().Scene().Roots().front());
  }
}

TEST_F(RaycastTest, MaximumDistanceIncludesAHitExactlyAtIt) {
  Box("box", {0, 0, 5}, {2, 2, 2});
  // The front face is at z = 5 - 1 = 4, so a limit of 4 just reaches it and 3.99 does not.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 4.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 3.99f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 0.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, -kForward));
  // Direction need not be unit length; distance is still in world units.
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 10}, 4.5f);
  ASSERT_TRUE(hit);
  // Counted in lengths of the given direction, the distance would come out as 0.4.
  EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
}

// The origin is inside both the box and the sphere, which the ray leaves at z = 1 and z = 3.
// Neither exit counts as a hit, so the first result is the box ahead.
TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt) {
  Box("around", {0, 0, 0}, {2, 2, 2});
  Sphere("inside too", {0, 0, 0}, 3.0f);
  BoxCollider* ahead = Box("ahead", {0, 0, 5});
  auto hit = Physics::Raycast({0, 0, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), ahead);
}

TEST_F(RaycastTest, LayerMaskSelectsLayersAndTheDefaultSkipsIgnoreRaycast) {
  Box("near, layer 5", {0, 0, 3}, {1, 1, 1}, 5);
  Box("middle, ignore raycast", {0, 0, 5}, {1, 1, 1}, Physics::kIgnoreRaycastLayer);
  BoxCollider* far = Box("far, layer 0", {0, 0, 7});

  EXPECT_EQ(Physics::Raycast({0, 0, 0}, kForward, 100, 1u << 5)->collider->GetGameObject()->Layer(),
            5);
  const uint32_t notFive = Physics::kDefaultRaycastLayers & ~(1u << 5);
  // The mask drops the near box and the default layers already leave out the middle one, so only
  // the far box remains.
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, kForward, 100, notFive)->collider.Get(), far);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, kForward, 100, 1u << 2)->collider->GetGameObject()->Layer(),
            2);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100, 0));
  // Layer changes show at once.
  far->GetGameObject()->SetLayer(5);
  // Mask 1 selects layer 0 alone, which the far box has just left.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100, 1u));
}

TEST_F(RaycastTest, TriggersAreHitAsTheQueryOrTheGlobalSettingSays) {
  BoxCollider* trigger = Box("trigger", {0, 0, 3});
  trigger->SetIsTrigger(true);
  BoxCollider* solid = Box("solid", {0, 0, 6});
  // Returns the nearest collider on all layers, so only the trigger setting decides between the
  // two boxes.
  auto first = [](QueryTriggerInteraction q) {
    return Physics::Raycast({0, 0, 0}, kForward, 100, Physics::kAllLayers, q)->collider.Get();
  };
  EXPECT_TRUE(Physics::QueriesHitTriggers());
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), trigger);
  EXPECT_EQ(first(QueryTriggerInteraction::Ignore), solid);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), solid);
  EXPECT_EQ(first(QueryTriggerInteraction::Collide), trigger);
  // With no setting passed, RaycastAll follows the global one too and leaves the trigger out.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, kForward).size(), 1u);
}

TEST_F(RaycastTest, RaycastAllGivesOneHitPerColliderNearestFirst) {
  // Created out of order, so the sorted result cannot come from creation order.
  Sphere("c", {0, 0, 9});
  Sphere("a", {0, 0, 3});
  Box("b", {0, 0, 6});
  Sphere("off the ray", {3, 0, 6});
  auto hits = Physics::RaycastAll({0, 0, 0}, kForward);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->GetGameObject()->Name(), "a");
  EXPECT_EQ(hits[1].collider->GetGameObject()->Name(), "b");
  EXPECT_EQ(hits[2].collider->GetGameObject()->Name(), "c");
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-5f);
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-5f);
  // The limit of 6 keeps the hits at 2.5 and 5.5 and drops the one at 8.5.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, kForward, 6.0f).size(), 2u);
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
  BoxCollider* box = Box("box", {0, 0, 5});
  GameObject* parent = Object("parent", {0, 0, 0});
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  child->GetTransform()->SetPosition({0, 0, 8});
  child->AddComponent<SphereCollider>();
  // Lists the objects hit, nearest first, so one comparison checks both membership and order.
  auto names = [] {
    std::string text;
    for (const auto& h : Physics::RaycastAll({0, 0, 0}, kForward))
      text += h.collider->GetGameObject()->Name() + " ";
    return text;
  };
  EXPECT_EQ(names(), "box child ");
  box->SetEnabled(false);
  parent->SetActive(false);
  EXPECT_EQ(names(), "");
  // Asking the disabled collider directly must fail as well, not just the scene query.
  EXPECT_FALSE(box->Raycast({0, 0, 0}, kForward, 100));
  // A collider added to an inactive object waits for its activation.
  GameObject* late = Object("late", {0, 0, 3});
  late->SetActive(false);
  late->AddComponent<BoxCollider>();
  EXPECT_EQ(names(), "");
  box->SetEnabled(true);
  parent->SetActive(true);
  late->SetActive(true);
  EXPECT_EQ(names(), "late box child ");
  DestroyImmediate(box->GetGameObject());
  EXPECT_EQ(names(), "late child ");
}

TEST_F(RaycastTest, CollidersFollowMovedRotatedAndScaledObjects) {
  BoxCollider* box = Box("box", {0, 0, 5});
  box->SetCenter({0, 0, 1});  // in local space, so it moves and scales with the object
  Transform* t = box->GetTransform();
  // The world centre is z = 5 + 1 = 6 and the box is 1 deep, so its front is at 5.5.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, kForward)->distance, 5.5f, 1e-5f);

  t->SetPosition({3, 0, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
  EXPECT_NEAR(Physics::Raycast({3, 0, 0}, kForward)->distance, 5.5f, 1e-5f);

  t->SetLocalScale({1, 1, 2});  // centre now 2 ahead, box 2 deep
  EXPECT_NEAR(Physics::Raycast({3, 0, 0}, kForward)->distance, 6.0f, 1e-5f);

  // Under a scaled, rotated parent: the world scale and pose count.
  GameObject* parent = Object("parent", {0, 0, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  t->SetParent(parent->GetTransform(), false);
  t->SetLocalPose({0, 0, 2}, Quaternion(1, 0, 0, 0), {1, 1, 1});  // world centre (0, 0, 6), size 2
  // The parent's scale doubles the offset, centre and size: 2 * 2 + 1 * 2 = 6, less half of 2,
  // gives 5.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, kForward)->distance, 5.0f, 1e-5f);
  parent->GetTransform()->SetEulerAngles({0, 90, 0});  // the box swings to +x
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
  auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);

  // Placed at y = 10 to keep clear of the box. The scale of 3 makes the radius 1.5, so the hit is
  // at 5 - 1.5 = 3.5.
  SphereCollider* sphere = Sphere("sphere", {0, 10, 5}, 0.5f);
  sphere->GetTransform()->SetLocalScale({1, 3, 1});  // the largest axis scales the radius
  EXPECT_NEAR(Physics::Raycast({0, 10, 0}, kForward)->distance, 3.5f, 1e-5f);
}

TEST_F(RaycastTest, AZeroOrBrokenDirectionIsAnErrorAndFindsNothing) {
  // Stands in the way of a valid forward ray, so finding nothing is due to the direction.
  Box("box", {0, 0, 5});
  LogCapture capture;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {NAN, 0, 1}).empty());
  EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {1, 1, 1}, {0, 0, 0}));
  // Each of the three calls logs exactly one error.
  EXPECT_EQ(capture.Count(LogLevel::Error), 3);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Physics.Raycast: direction"));
}

TEST_F(RaycastTest, BadSettingsAreRefusedWithTheObjectNamed) {
  BoxCollider* box = Box("tool", {0, 0, 5});
  LogCapture capture;
  box->SetSize({1, -1, 1});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[tool]"));
  // A refused value leaves the earlier one in place.
  EXPECT_EQ(box->Size(), Vector3(1, 1, 1));
  auto* capsule = box->GetGameObject()->AddComponent<CapsuleCollider>();
  // The axis index runs from 0 to 2, so 3 is refused and the default of 1 stays.
  capsule->SetDirection(3);
  EXPECT_EQ(capsule->Direction(), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST_F(RaycastTest, ACopiedColliderKeepsItsSettingsAndTakesPartOnItsOwn) {
  BoxCollider* box = Box("box", {0, 0, 5}, {2, 2, 2});
  box->SetIsTrigger(true);
  auto copy = box->Clone();
  GameObject* other = Object("copy", {4, 0, 5});
  // Attach takes over ownership of the copy, so the test fetches it again through its new object.
  ASSERT_TRUE(other->Attach(std::move(copy)));
  auto* copied = other->GetComponent<BoxCollider>();
  EXPECT_TRUE(copied->IsTrigger());
  EXPECT_EQ(copied->Size(), Vector3(2, 2, 2));
  // The boxes span x from 3 to 5 and from -1 to 1, so each ray can meet only one of them.
  EXPECT_EQ(Physics::Raycast({4, 0, 0}, kForward)->collider.Get(), copied);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, kForward)->collider.Get(), box);
}

}  // namespace
}  // namespace platform::testing
