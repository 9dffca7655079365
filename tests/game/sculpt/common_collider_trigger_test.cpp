/*
 * Moves a ball in and out of a trigger box and checks, as short strings, what the relay reports in
 * each fixed step. The fixture builds the zone, the ball and the relay anew for each test. Listen
 * installs a callback that appends to calls, while Step empties calls, advances the host once and
 * returns what that step added. A test therefore moves the ball first and steps afterwards.
 */
#include "game/sculpt/common_collider_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/instantiate.h"

namespace game {
namespace {

using platform::Collider;
using platform::GameObject;

// A trigger zone with the relay, and a ball outside it; one fixed step per frame.
class CommonColliderTriggerTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host{{.timeStep = 0.02f}};
  GameObject* zone = GameObject::Create("zone");
  GameObject* ball = GameObject::Create("ball");
  CommonColliderTrigger* relay = nullptr;
  std::vector<std::string> calls;

  CommonColliderTriggerTest() {
    auto* box = zone->AddComponent<platform::BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    relay = zone->AddComponent<CommonColliderTrigger>();
    // The box spans -1 to 1 on each axis and the ball reaches from x = 4.5 to 5.5, so a test
    // starts without an overlap.
    ball->GetTransform()->SetPosition({5, 0, 0});
    ball->AddComponent<platform::SphereCollider>()->SetRadius(0.5f);
  }
  void Listen(CommonColliderTrigger* trigger) {
    trigger->OnTriggerEvent = [this](GameObject* self, int32_t code, Collider* other) {
      calls.push_back(self->Name() + " " + std::to_string(code) + " " +
                      other->GetGameObject()->Name());
    };
  }
  std::vector<std::string> Step() {
    calls.clear();
    host.Step();
    return calls;
  }
  using Calls = std::vector<std::string>;
};

TEST_F(CommonColliderTriggerTest, RelaysEnterStayAndExitAsCodes) {
  Listen(relay);
  EXPECT_EQ(Step(), Calls{});
  ball->GetTransform()->SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Step(), Calls{"zone 0 ball"});
  EXPECT_EQ(Step(), Calls{"zone 1 ball"});
  EXPECT_EQ(Step(), Calls{"zone 1 ball"});
  ball->GetTransform()->SetPosition({5, 0, 0});
  EXPECT_EQ(Step(), Calls{"zone 2 ball"});
  EXPECT_EQ(Step(), Calls{});
}

TEST_F(CommonColliderTriggerTest, WithoutACallbackNothingHappensAndCopiesStartWithout) {
  // The enter happens in this step with nobody listening, so the first report after Listen is the
  // exit, code 2.
  ball->GetTransform()->SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Step(), Calls{});  // no callback set: contacts are dropped
  Listen(relay);
  GameObject* copy = platform::Instantiate(zone);
  // Moved ten units up, the copy spans y = 9 to 11 and can't meet the ball.
  copy->GetTransform()->SetPosition({0, 10, 0});
  EXPECT_FALSE(copy->GetComponent<CommonColliderTrigger>()->OnTriggerEvent);
  ball->GetTransform()->SetPosition({5, 0, 0});
  EXPECT_EQ(Step(), Calls{"zone 2 ball"});
}

}  // namespace
}  // namespace game
