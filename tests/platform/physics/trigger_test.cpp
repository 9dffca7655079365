#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/trigger_listener.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/world.h"

namespace platform::testing {
namespace {

// Writes "<object> <enter|stay|exit> <other object>" for each notification.
struct TriggerLog : Behaviour, TriggerListener {
  explicit TriggerLog(std::vector<std::string>* log) : log(log) {}
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void OnTriggerEnter(Collider& other) override { Add("enter", other); }
  void OnTriggerStay(Collider& other) override { Add("stay", other); }
  void OnTriggerExit(Collider& other) override { Add("exit", other); }
  void Add(const char* what, Collider& other) {
    log->push_back(GetGameObject()->Name() + " " + what + " " + other.GetGameObject()->Name());
  }
  std::vector<std::string>* log;
};

class TriggerTest : public PhysicsScene {
 protected:
  void SetUp() override {
    zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    zone->GetGameObject()->AddComponent<TriggerLog>(&log);
    ball = Sphere("ball", {5, 0, 0}, 0.5f);
    ball->GetGameObject()->AddComponent<TriggerLog>(&log);
  }
  // The notifications of the next frame (one fixed step).
  std::vector<std::string> Step() {
    log.clear();
    host.Step(1);
    return log;
  }
  using Lines = std::vector<std::string>;

  std::vector<std::string> log;
  BoxCollider* zone = nullptr;
  SphereCollider* ball = nullptr;
};

TEST_F(TriggerTest, EnterThenStayEachFixedStepThenExit) {
  EXPECT_EQ(Step(), Lines{});
  ball->GetTransform()->SetPosition({1.4f, 0, 0});  // touching the zone's side
  EXPECT_EQ(Step(), (Lines{"zone enter ball", "ball enter zone"}));
  EXPECT_EQ(Step(), (Lines{"zone stay ball", "ball stay zone"}));
  ball->GetTransform()->SetPosition({0, 0, 0});  // wholly inside
  EXPECT_EQ(Step(), (Lines{"zone stay ball", "ball stay zone"}));
  ball->GetTransform()->SetPosition({1.6f, 0, 0});
  EXPECT_EQ(Step(), (Lines{"zone exit ball", "ball exit zone"}));
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, NotificationsFollowTheFixedStepNotTheFrame) {
  HeadlessHost fast{{.timeStep = 0.01f}};  // two frames per fixed step
  auto* zone2 = Box("zone", {0, 0, 0}, {2, 2, 2});
  zone2->SetIsTrigger(true);
  zone2->GetGameObject()->AddComponent<TriggerLog>(&log);
  Sphere("ball", {0, 0, 0});
  fast.Step(10);
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone enter ball"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone stay ball"), 4);
}

TEST_F(TriggerTest, PairsEndWhenAColliderStopsTakingPart) {
  ball->GetTransform()->SetPosition({0, 0, 0});
  Step();
  ball->SetEnabled(false);  // the ball's listener is still enabled and hears the exit
  EXPECT_EQ(Step(), (Lines{"zone exit ball", "ball exit zone"}));
  ball->SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"zone enter ball", "ball enter zone"}));
  ball->GetGameObject()->SetActive(false);  // its listener is inactive too
  EXPECT_EQ(Step(), (Lines{"zone exit ball"}));
  ball->GetGameObject()->SetActive(true);
  Step();
  zone->SetIsTrigger(false);  // two solid colliders do not notify
  EXPECT_EQ(Step(), (Lines{"zone exit ball", "ball exit zone"}));
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, ADestroyedColliderEndsItsPairsSilently) {
  ball->GetTransform()->SetPosition({0, 0, 0});
  Step();
  Destroy(ball->GetGameObject());
  EXPECT_EQ(Step(), (Lines{"zone stay ball", "ball stay zone"}));  // destroyed at the frame's end
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, ListenersMayDestroyWhatTheyTouch) {
  struct Eater : Behaviour, TriggerListener {
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.GetGameObject()); }
  };
  zone->GetGameObject()->AddComponent<Eater>();
  ball->GetTransform()->SetPosition({0, 0, 0});
  Sphere("second ball", {0.2f, 0, 0})->GetGameObject()->AddComponent<TriggerLog>(&log);
  Lines lines = Step();
  // The zone's log runs before the eater for each pair; the ball never hears its enter.
  EXPECT_EQ(lines, (Lines{"zone enter ball", "zone enter second ball"}));
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, TwoTriggersMeetButCollidersOfOneObjectNeverDo) {
  ball->SetIsTrigger(true);
  ball->GetGameObject()->AddComponent<BoxCollider>();  // a second collider on the ball
  ball->GetTransform()->SetPosition({0, 0, 0});
  Lines lines = Step();
  // The zone meets both of the ball's colliders; the ball's own two never pair.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "zone enter ball"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ball enter zone"), 2);
  EXPECT_EQ(lines.size(), 4u);
}

TEST_F(TriggerTest, OtherShapesTouchTriggersToo) {
  ball->GetTransform()->SetPosition({0, 10, 0});
  auto* capsule = Object("capsule", {0, 2.4f, 0})->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3.0f);                           // lower end reaches y = 0.9, inside the zone
  auto* mesh = MeshQuad("quad", {1.9f, 0, 0}, 0.5f);  // beside the zone, not touching
  mesh->GetTransform()->SetEulerAngles({0, 90, 0});
  Lines lines = Step();
  EXPECT_EQ(lines, (Lines{"zone enter capsule"}));
  mesh->GetTransform()->SetPosition({0.9f, 0, 0});  // now crossing the zone's side
  lines = Step();
  EXPECT_EQ(lines, (Lines{"zone stay capsule", "zone enter quad"}));
}

}  // namespace
}  // namespace platform::testing
