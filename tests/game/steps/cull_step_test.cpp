// The culling step played through pointer input on the headless host: the razor slides in, every
// hair its blade passes over disappears with a puff, and the step completes with at most five
// hairs left.
#include "game/steps/cull_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/player_control.h"
#include "game/sculpt/collider_cast_trigger.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object_store.h"
#include "platform/scene/world.h"
#include "tests/game/steps/tool_step_fixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr int kHairLayer = 8;
constexpr float kHairSpacing = 0.01f;

class CullStepTest : public testing::ToolStepTest {
 protected:
  std::vector<GameStep> steps{GameStep::Start, GameStep::GuideLine, GameStep::Culling,
                              GameStep::Microblading, GameStep::Final};
  CullStep* step = nullptr;
  DragableModel* razor = nullptr;
  platform::Transform* root = nullptr;
  platform::Transform* secondRoot = nullptr;

  void SetUp() override {
    MakeStage(&steps, 3);
    // The head's body collider is on during culling; keep it out of the pointer's way so that
    // presses reach the razor (the scene puts the razor in front of the face).
    fixture->root->GetTransform()->SetPosition({10, 0, 0});
    root = GameObject::Create("stray hairs")->GetTransform();
    secondRoot = GameObject::Create("stray hairs right")->GetTransform();
    face->CullingEyeBrows = {root, secondRoot};

    GameObject* razorObject = GameObject::Create("razor");
    razorObject->AddComponent<platform::BoxCollider>()->SetSize({0.02f, 0.02f, 0.02f});
    razor = razorObject->AddComponent<DragableModel>();
    auto* cast = razorObject->AddComponent<ColliderCastTrigger>();
    cast->m_castType = CastType::Point;
    cast->m_layerMask = 1u << kHairLayer;
    razorObject->SetActive(false);

    GameObject* puff = GameObject::Create("puff");
    puff->AddComponent<platform::ParticleSystem>();
    puff->SetActive(false);

    GameObject* range = GameObject::Create("range");
    range->SetActive(false);

    step = GameObject::Create("cull step")->AddComponent<CullStep>();
    step->m_Razor = razor;
    step->m_castTrigger = cast;
    step->Effect = puff->GetComponent<platform::ParticleSystem>();
    step->m_rangeDec = range;

    StartRecording();
  }

  // `count` hairs in a row along x from the razor's resting point, just in front of its blade.
  void AddHairs(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* hair = GameObject::Create("hair " + std::to_string(i), root);
      hair->SetLayer(kHairLayer);
      hair->GetTransform()->SetPosition(CullStep::kRazorLocalPosition +
                                        Vector3(kHairSpacing * static_cast<float>(i + 1), 0, 0.1f));
      hair->GetTransform()->SetLocalScale({0.004f, 0.004f, 0.004f});
    }
  }

  // Puff copies in the scene (the template itself stays inactive).
  static int ActivePuffs() {
    int count = 0;
    for (GameObject* go : platform::World::Current()->Scene().Roots()) {
      if (go->ActiveSelf() && go->GetComponent<platform::ParticleSystem>() != nullptr) ++count;
    }
    return count;
  }

  void Invoke() {
    GameAction::GameStep.Raise(GameStep::Culling);
    host.StepSeconds(0.1);  // the razor has slid in
  }

  // Presses the razor and sweeps it along +x in steps of a quarter hair; returns the number of
  // hairs removed when the step completed (or in all, if it did not).
  int Sweep(int hairs) {
    Vector3 from = razor->GetTransform()->Position();
    host.PointerDown(ScreenOf(from));
    host.Step(1);
    int removedAtCompletion = -1;
    for (int i = 1; i <= 4 * (hairs + 2) && removedAtCompletion < 0; ++i) {
      Vector3 to = from + Vector3(kHairSpacing * 0.25f * static_cast<float>(i), 0, 0);
      host.PointerMove(ScreenOf(to));
      host.Step(1);
      if (!completions.empty()) removedAtCompletion = hairs - CullStep::GetActiveChildren(root);
    }
    host.PointerUp(ScreenOf(razor->GetTransform()->Position()));
    host.Step(1);
    return removedAtCompletion >= 0 ? removedAtCompletion
                                    : hairs - CullStep::GetActiveChildren(root);
  }
};

TEST_F(CullStepTest, InvokeClosesTheEyesAddsCollidersAndSlidesTheRazorIn) {
  AddHairs(20);
  platform::LogCapture capture;
  GameAction::GameStep.Raise(GameStep::Culling);
  EXPECT_TRUE(step->StepEnable);
  EXPECT_TRUE(face->IsPlaying("eye_close"));
  EXPECT_EQ(step->m_cullingObj.Get(), root);
  EXPECT_EQ(step->TotalCount, 20);
  EXPECT_TRUE(capture.Contains("------child Count:20"));
  for (platform::Transform* hair : root->Children()) {
    EXPECT_NE(hair->GetGameObject()->GetComponent<platform::BoxCollider>(), nullptr);
  }
  EXPECT_TRUE(razor->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(razor->GetTransform()->Position().x, 1.0f);
  host.StepSeconds(0.06);  // 0.053 s, linear
  Vector3 rest = razor->GetTransform()->LocalPosition();
  EXPECT_NEAR(rest.x, CullStep::kRazorLocalPosition.x, 1e-5f);
  EXPECT_NEAR(rest.y, CullStep::kRazorLocalPosition.y, 1e-5f);
  EXPECT_NEAR(rest.z, CullStep::kRazorLocalPosition.z, 1e-5f);

  // Eyes already closed: the expression is not restarted.
  const float closing = fixture->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_GT(closing, 0.0f);
  GameAction::GameStep.Raise(GameStep::Culling);
  EXPECT_FLOAT_EQ(fixture->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, closing);

  GameAction::GameStep.Raise(GameStep::Microblading);
  EXPECT_FALSE(step->StepEnable);
  EXPECT_FALSE(razor->GetGameObject()->ActiveSelf());
}

TEST_F(CullStepTest, SweepingTwentyHairsCompletesAtTheFifteenthWithPuffs) {
  AddHairs(20);
  Invoke();
  EXPECT_EQ(Sweep(20), 15);
  EXPECT_EQ(completions, (std::vector<GameStep>{GameStep::Microblading}));
  // The manager announced the next entry at once, which put the razor away.
  EXPECT_FALSE(step->StepEnable);
  EXPECT_FALSE(razor->GetGameObject()->ActiveSelf());
  EXPECT_EQ(manager->curStepIndex, 4);
  EXPECT_FALSE(root->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(secondRoot->GetGameObject()->ActiveSelf());
  EXPECT_EQ(ActivePuffs(), 15);
  host.StepSeconds(1.1);  // each puff is destroyed a second after it appeared
  EXPECT_EQ(ActivePuffs(), 0);
}

TEST_F(CullStepTest, ARootOfFiveHairsCompletesOnTheFirstHairRemoved) {
  AddHairs(5);
  Invoke();
  EXPECT_EQ(Sweep(5), 1);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(CullStepTest, AHitOnAnotherObjectHidesItAndCountsNothing) {
  AddHairs(8);
  GameObject* decoy = GameObject::Create("decoy");
  decoy->SetLayer(kHairLayer);
  decoy->GetTransform()->SetPosition(CullStep::kRazorLocalPosition + Vector3(0, 0, 0.1f));
  decoy->GetTransform()->SetLocalScale({0.004f, 0.004f, 0.004f});
  decoy->AddComponent<platform::BoxCollider>();
  Invoke();
  Vector3 at = razor->GetTransform()->Position();
  host.PointerDown(ScreenOf(at));
  host.Step(1);
  host.PointerMove(ScreenOf(at));
  host.Step(1);
  EXPECT_FALSE(decoy->ActiveSelf());
  EXPECT_EQ(CullStep::GetActiveChildren(root), 8);
  EXPECT_TRUE(completions.empty());
  host.PointerUp(ScreenOf(at));
  host.Step(1);
}

TEST_F(CullStepTest, ReleasingTheRazorOverAHairDoesNothing) {
  AddHairs(6);
  Invoke();
  razor->GetTransform()->SetPosition(CullStep::kRazorLocalPosition + Vector3(kHairSpacing, 0, 0));
  razor->OnDrag.Raise(DragState::Release);
  razor->OnDrag.Raise(DragState::Press);
  EXPECT_EQ(CullStep::GetActiveChildren(root), 6);
  razor->OnDrag.Raise(DragState::Drag);
  EXPECT_EQ(CullStep::GetActiveChildren(root), 5);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(CullStepTest, TheHeadTurnsWithTheFingerOnlyWhileTheStepIsActive) {
  AddHairs(6);
  platform::Transform* head = fixture->root->GetTransform();
  Invoke();
  ExpectTheHeadToTurnWithTheFinger(razor->GetTransform()->Position());

  GameAction::GameStep.Raise(GameStep::Final);
  head->SetLocalEulerAngles({0, 90, 0});
  host.StepSeconds(0.5);
  EXPECT_NEAR(head->LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(CullStepTest, TheRangeMarkerShowsOnlyInLevelsOfThreeEntriesOrFewer) {
  struct Case {
    std::vector<GameStep> steps;
    bool shown;
  };
  const std::vector<Case> cases = {
      {{GameStep::Start, GameStep::Culling, GameStep::Final}, true},
      {{GameStep::Start, GameStep::GuideLine, GameStep::Culling, GameStep::Final}, false},
  };
  AddHairs(10);
  for (const Case& c : cases) {
    manager->StepList = &c.steps;
    GameAction::GameStep.Raise(GameStep::Culling);
    EXPECT_EQ(step->m_rangeDec->ActiveSelf(), c.shown) << c.steps.size() << " entries";
    GameAction::GameStep.Raise(GameStep::Final);
    EXPECT_FALSE(step->m_rangeDec->ActiveSelf());
  }
}

TEST(CullStepChildren, CountsOnlyChildrenWhoseOwnFlagIsSet) {
  platform::HeadlessHost host;
  GameObject* parent = GameObject::Create("parent");
  for (int i = 0; i < 4; ++i) GameObject::Create("c", parent->GetTransform());
  parent->GetTransform()->GetChild(1)->GetGameObject()->SetActive(false);
  parent->SetActive(false);  // the parent's own state does not matter
  EXPECT_EQ(CullStep::GetActiveChildren(parent->GetTransform()), 3);
  EXPECT_EQ(CullStep::GetActiveChildren(nullptr), 0);
}

}  // namespace
}  // namespace game
