#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/math/rotation.h"

namespace platform::testing {
namespace {

constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kHalf{0.5f, 0.5f, 0.5f};

using BoxCastTest = PhysicsScene;

TEST_F(BoxCastTest, StopsWhereTheSweptBoxFirstTouchesEachShape) {
  struct Case {
    const char* name;
    std::function<void()> build;  // front surface at z = 4 on the sweep's line
    Quaternion orientation;
    float distance;
  };
  const Quaternion none(1, 0, 0, 0);
  const Case cases[] = {
      {"box",
       [] {
         Box("target", {0, 0, 5}, {2, 2, 2});
       },
       none, 3.5f},
      {"sphere",
       [] {
         Sphere("target", {0, 0, 5}, 1.0f);
       },
       none, 3.5f},
      {"capsule lying across",
       [] {
         auto* c = Object("target", {0, 0, 5})->AddComponent<CapsuleCollider>();
         c->SetRadius(1);
         c->SetHeight(4);
         c->SetDirection(0);
       },
       none, 3.5f},
      {"mesh",
       [] {
         MeshQuad("target", {0, 0, 4}, 4.0f);
       },
       none, 3.5f},
      // Turned 45 degrees about y, the box reaches sqrt(0.5) ahead of its centre.
      {"turned box",
       [] {
         Box("target", {0, 0, 5}, {4, 4, 2});
       },
       AngleAxis(45, {0, 1, 0}), 4.0f - std::sqrt(0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost local{{.timeStep = 0.02f}};
    c.build();
    auto hit = Physics::BoxCast({0, 0, 0}, kHalf, kForward, c.orientation);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // An edge meeting a face has no one normal; a face meeting a face has.
    if (c.orientation == none) ExpectNear(hit->normal, {0, 0, -1}, 1e-3f);
    EXPECT_LT(glm::dot(hit->normal, kForward), -0.5f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_EQ(hit->collider->GetGameObject()->Name(), "target");
  }
}

// A razor's blade (3.4 cm x 4.5 mm x 3 mm) swept toward millimetre hairs lying a few tenths of
// a millimetre thick on the skin: each hair under the blade is found at its true distance,
// whatever its turn, and a hair beside the blade is not.
TEST_F(BoxCastTest, FindsMillimetreBoxesUnderASmallSweptBox) {
  const Vector3 blade(0.017f, 0.00225f, 0.0015f);
  struct Case {
    const char* name;
    Vector3 at;
    Vector3 euler;
    bool hit;
  };
  const Case cases[] = {
      {"flat hair under the middle", {0.0f, 0.0005f, 0.004f}, {0, 0, 0}, true},
      {"tilted hair near the end", {0.015f, -0.001f, 0.004f}, {20, 10, 35}, true},
      {"hair beside the blade", {0.0f, 0.006f, 0.004f}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost local{{.timeStep = 0.02f}};
    auto* hair = Box("hair", c.at, {0.0028f, 0.0024f, 0.0008f});
    hair->GetTransform()->SetLocalEulerAngles(c.euler);
    auto hit = Physics::BoxCast({0, 0, 0}, blade, kForward, Quaternion(1, 0, 0, 0), 0.3f);
    ASSERT_EQ(hit.has_value(), c.hit);
    if (!c.hit) continue;
    EXPECT_GT(hit->distance, 0.0f);
    EXPECT_LT(hit->distance, 0.004f - 0.0015f);
    EXPECT_LT(glm::dot(hit->normal, kForward), 0.0f);
  }
}

TEST_F(BoxCastTest, HonoursDistanceLayersTriggersAndStartOverlaps) {
  Box("own collider", {0, 0, 0});  // the swept box starts inside it
  BoxCollider* trigger = Box("trigger", {0, 0, 3});
  trigger->SetIsTrigger(true);
  Box("other layer", {0, 0, 5}, {1, 1, 1}, 7);
  BoxCollider* target = Box("target", {0, 0, 7});

  auto first = [](float maxDistance, uint32_t mask, QueryTriggerInteraction q) -> std::string {
    auto hit =
        Physics::BoxCast({0, 0, 0}, kHalf, kForward, Quaternion(1, 0, 0, 0), maxDistance, mask, q);
    return hit ? hit->collider->GetGameObject()->Name() : "none";
  };
  const auto all = Physics::kAllLayers;
  EXPECT_EQ(first(100, all, QueryTriggerInteraction::Collide), "trigger");
  EXPECT_EQ(first(100, all, QueryTriggerInteraction::Ignore), "other layer");
  EXPECT_EQ(first(100, ~(1u << 7), QueryTriggerInteraction::Ignore), "target");
  EXPECT_EQ(first(5.99f, ~(1u << 7), QueryTriggerInteraction::Ignore), "none");
  EXPECT_EQ(first(6.01f, ~(1u << 7), QueryTriggerInteraction::Ignore), "target");

  auto hits = Physics::BoxCastAll({0, 0, 0}, kHalf, kForward, Quaternion(1, 0, 0, 0), 100, all,
                                  QueryTriggerInteraction::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider.Get(), trigger);
  EXPECT_NEAR(hits[0].distance, 2.0f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 4.0f, 1e-3f);
  EXPECT_EQ(hits[2].collider.Get(), target);
  EXPECT_NEAR(hits[2].distance, 6.0f, 1e-3f);
}

TEST_F(BoxCastTest, MeshesAreSweptFromTheFrontOnlyAndNameTheTriangle) {
  MeshQuad("quad", {0, 0, 5}, 4.0f);
  auto hit = Physics::BoxCast({-1, 1, 0}, {0.1f, 0.1f, 0.1f}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
  EXPECT_EQ(hit->triangleIndex, 0);  // the upper-left half of the square
  EXPECT_FALSE(Physics::BoxCast({1, -1.5f, 10}, {0.1f, 0.1f, 0.1f}, -kForward));
  Physics::SetQueriesHitBackfaces(true);
  auto back = Physics::BoxCast({1, -1.5f, 10}, {0.1f, 0.1f, 0.1f}, -kForward);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->distance, 4.9f, 1e-3f);
  EXPECT_EQ(back->triangleIndex, 1);
}

}  // namespace
}  // namespace platform::testing
