#include "game/sculpt/collider_cast_trigger.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::RaycastHit;
using platform::Vector3;

constexpr int kFaceLayer = 9;

class ColliderCastTriggerTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;

  // A probe at the origin looking along +z; its fields are set before it wakes, as a scene
  // sets them.
  static ColliderCastTrigger* Probe(CastType type, Vector3 scale = {1, 1, 1},
                                    Vector3 euler = {0, 0, 0}) {
    GameObject* tool = GameObject::Create("tool");
    tool->SetActive(false);
    tool->GetTransform()->SetLocalScale(scale);
    tool->GetTransform()->SetEulerAngles(euler);
    tool->AddComponent<BoxCollider>();
    auto* probe = tool->AddComponent<ColliderCastTrigger>();
    probe->m_castType = type;
    probe->m_layerMask = 1u << kFaceLayer;
    tool->SetActive(true);
    return probe;
  }
  // A box on the face layer, given by its minimum and maximum corners.
  static BoxCollider* Target(const char* name, Vector3 min, Vector3 max, int layer = kFaceLayer) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition((min + max) * 0.5f);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(max - min);
    return box;
  }
};

TEST_F(ColliderCastTriggerTest, PointProbeReachesExactlyItsLength) {
  ColliderCastTrigger* probe = Probe(CastType::Point);
  EXPECT_TRUE(probe->m_colliderInfo);  // its own box, which the ray starts inside and ignores
  struct Case {
    float front;
    bool hits;
  };
  for (Case c : {Case{0.29f, true}, Case{0.31f, false}}) {
    SCOPED_TRACE(c.front);
    BoxCollider* face = Target("face", {-1, -1, c.front}, {1, 1, c.front + 1});
    RaycastHit hit;
    ASSERT_EQ(probe->CastCollider(hit), c.hits);
    if (c.hits) {
      EXPECT_EQ(hit.collider.Get(), face);
      EXPECT_NEAR(hit.distance, c.front, 1e-5f);
      EXPECT_NEAR(hit.point.z, c.front, 1e-5f);
    } else {
      EXPECT_FALSE(hit.collider);
      EXPECT_EQ(hit.distance, 0.0f);
    }
    platform::DestroyImmediate(face->GetGameObject());
  }
}

TEST_F(ColliderCastTriggerTest, PointProbeFollowsTheForwardAndTheLayerMask) {
  ColliderCastTrigger* probe = Probe(CastType::Point, {1, 1, 1}, {0, 90, 0});  // forward +x
  Target("ahead", {-1, -1, 0.1f}, {1, 1, 0.2f});
  BoxCollider* side = Target("side", {0.1f, -1, -1}, {0.2f, 1, 1});
  Target("other layer", {0.05f, -1, -1}, {0.08f, 1, 1}, 0);
  RaycastHit hit;
  ASSERT_TRUE(probe->CastCollider(hit));
  EXPECT_EQ(hit.collider.Get(), side);

  // Every hit in reach, nearest first; nothing in reach is an empty list, not none.
  Target("further", {0.25f, -1, -1}, {0.26f, 1, 1});
  auto all = probe->CastColliderAll();
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].collider.Get(), side);
  EXPECT_EQ((*all)[1].collider->GetGameObject()->Name(), "further");
  probe->GetTransform()->SetEulerAngles({0, -90, 0});
  all = probe->CastColliderAll();
  ASSERT_TRUE(all.has_value());
  EXPECT_TRUE(all->empty());
}

// The swept box is the unit collider scaled by (0.1, 0.2, 0.3): half extents (0.05, 0.1, 0.15).
// A target in front stops it after its gap less the z half extent; targets beside the path are
// touched only when they come within the x or y half extent of the axis.
TEST_F(ColliderCastTriggerTest, BoxProbeSweepsTheScaledColliderTurnedWithTheObject) {
  struct Case {
    const char* what;
    Vector3 euler;
    Vector3 min, max;
    bool hits;
    float distance;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 0}, {-1, -1, 0.35f}, {1, 1, 0.5f}, true, 0.2f},
      {"just inside x", {0, 0, 0}, {0.049f, -1, 0.2f}, {1, 1, 0.3f}, true, 0.05f},
      {"just outside x", {0, 0, 0}, {0.051f, -1, 0.2f}, {1, 1, 0.3f}, false, 0},
      {"just inside y", {0, 0, 0}, {-1, 0.099f, 0.2f}, {1, 1, 0.3f}, true, 0.05f},
      {"just outside y", {0, 0, 0}, {-1, 0.101f, 0.2f}, {1, 1, 0.3f}, false, 0},
      // Turned a quarter about z, the box's y half extent (0.1) lies along world x.
      {"turned, inside x", {0, 0, 90}, {0.099f, -1, 0.2f}, {1, 1, 0.3f}, true, 0.05f},
      {"beyond reach", {0, 0, 0}, {-1, -1, 0.46f}, {1, 1, 0.5f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColliderCastTrigger* probe = Probe(CastType::Box, {0.1f, 0.2f, 0.3f}, c.euler);
    EXPECT_NEAR(probe->size.x, 0.1f, 1e-6f);
    EXPECT_NEAR(probe->size.y, 0.2f, 1e-6f);
    EXPECT_NEAR(probe->size.z, 0.3f, 1e-6f);
    BoxCollider* target = Target(c.what, c.min, c.max);
    RaycastHit hit;
    ASSERT_EQ(probe->CastCollider(hit), c.hits);
    if (c.hits) {
      EXPECT_EQ(hit.collider.Get(), target);
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    auto all = probe->CastColliderAll();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), c.hits ? 1u : 0u);
    platform::DestroyImmediate(target->GetGameObject());
    platform::DestroyImmediate(probe->GetGameObject());
  }
}

TEST_F(ColliderCastTriggerTest, SphereCapsuleAndBoxWithoutABoxColliderNeverHit) {
  Target("face", {-1, -1, 0.1f}, {1, 1, 0.2f});
  for (CastType type : {CastType::Sphere, CastType::Capsule}) {
    ColliderCastTrigger* probe = Probe(type);
    RaycastHit hit;
    hit.distance = 5.0f;  // stale data is cleared
    EXPECT_FALSE(probe->CastCollider(hit));
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_FALSE(probe->CastColliderAll().has_value());
  }
  GameObject* ball = GameObject::Create("ball");
  ball->SetActive(false);
  ball->AddComponent<platform::SphereCollider>()->SetRadius(0.05f);
  auto* probe = ball->AddComponent<ColliderCastTrigger>();
  probe->m_castType = CastType::Box;
  probe->m_layerMask = 1u << kFaceLayer;
  ball->SetActive(true);
  EXPECT_EQ(probe->size, Vector3(0, 0, 0));
  RaycastHit hit;
  EXPECT_FALSE(probe->CastCollider(hit));
  EXPECT_FALSE(probe->CastColliderAll().has_value());
}

}  // namespace
}  // namespace game
