/*
 * Checks how steps react when a GameStep value is raised on GameAction::GameStep: the step whose
 * Step() equals the value is invoked, and the others are told they are over. The fixture builds
 * recording steps that append to one shared journal, so a test sees both which calls came and in
 * what order. StepEnable and the camera's enabled flag then show what the base class did with each
 * call. The last test covers the text and number forms of GameStep by themselves.
 */
#include "game/flow/step_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_action.h"
#include "game/steps/start_step.h"
#include "platform/host/headless_host.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::GameObject;

// Stands in for the render layer's virtual camera: a component switched by its enabled flag.
struct FakeVirtualCamera : platform::Component {
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
};

// A step that records its calls, as every real step calls the base inside its override.
class RecordingStep : public StepBase {
 public:
  // The journal is borrowed, not owned, and several steps write to the same one, so it has to
  // outlive every call to them.
  RecordingStep(GameStep step, std::vector<std::string>* journal)
      : step_(step), journal_(journal) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  GameStep Step() const override { return step_; }
  void OnStepInvoke() override {
    StepBase::OnStepInvoke();
    journal_->push_back(ToText(step_) + " invoke");
  }
  void OnStepOver() override {
    StepBase::OnStepOver();
    journal_->push_back(ToText(step_) + " over");
  }

 private:
  GameStep step_;
  std::vector<std::string>* journal_;
};

class StepBaseTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  std::vector<std::string> journal;

  // Puts each step on its own object. The camera is optional: without one, TriggerCamera stays as
  // the step was built.
  RecordingStep* AddStep(GameStep step, FakeVirtualCamera** camera = nullptr) {
    GameObject* go = GameObject::Create(ToText(step));
    auto* component = go->AddComponent<RecordingStep>(step, &journal);
    // The camera starts disabled, so finding it enabled later proves that the step switched it on.
    if (camera) {
      *camera = GameObject::Create(ToText(step) + " camera")->AddComponent<FakeVirtualCamera>();
      (*camera)->SetEnabled(false);
      component->TriggerCamera = *camera;
    }
    return component;
  }
};

TEST_F(StepBaseTest, EveryAnnouncementInvokesTheMatchingStepAndTellsAllOthersOver) {
  FakeVirtualCamera* cullCamera = nullptr;
  RecordingStep* cull = AddStep(GameStep::Culling, &cullCamera);
  RecordingStep* cream = AddStep(GameStep::Cream);

  // Start matches neither step, so both take the over path, in the order they were added.
  GameAction::GameStep.Raise(GameStep::Start);
  EXPECT_EQ(journal, (std::vector<std::string>{"Culling over", "Cream over"}));
  EXPECT_FALSE(cull->StepEnable);
  EXPECT_FALSE(cullCamera->Enabled());

  journal.clear();
  GameAction::GameStep.Raise(GameStep::Culling);
  EXPECT_EQ(journal, (std::vector<std::string>{"Culling invoke", "Cream over"}));
  EXPECT_TRUE(cull->StepEnable);
  EXPECT_TRUE(cullCamera->Enabled());
  EXPECT_FALSE(cream->StepEnable);

  journal.clear();
  // The order is again that of adding, not over before invoke: in the previous round Culling was
  // invoked before Cream was told over.
  GameAction::GameStep.Raise(GameStep::Cream);
  EXPECT_EQ(journal, (std::vector<std::string>{"Culling over", "Cream invoke"}));
  EXPECT_FALSE(cull->StepEnable);
  EXPECT_FALSE(cullCamera->Enabled());
  // A step without a camera only toggles StepEnable.
  EXPECT_TRUE(cream->StepEnable);
}

TEST_F(StepBaseTest, ACameraDestroyedWithItsSceneIsSkipped) {
  FakeVirtualCamera* camera = nullptr;
  RecordingStep* cull = AddStep(GameStep::Culling, &camera);
  // TriggerCamera is left set while its object goes away, so the two raises below run invoke and
  // over against a destroyed camera.
  platform::DestroyImmediate(camera->GetGameObject());
  GameAction::GameStep.Raise(GameStep::Culling);
  EXPECT_TRUE(cull->StepEnable);
  GameAction::GameStep.Raise(GameStep::Final);
  EXPECT_FALSE(cull->StepEnable);
}

TEST_F(StepBaseTest, StartStepServesStartWithItsCamera) {
  auto* start = GameObject::Create("start")->AddComponent<StartStep>();
  auto* camera = GameObject::Create("camera")->AddComponent<FakeVirtualCamera>();
  start->TriggerCamera = camera;
  EXPECT_EQ(start->Step(), GameStep::Start);
  GameAction::GameStep.Raise(GameStep::Start);
  EXPECT_TRUE(start->StepEnable);
  EXPECT_TRUE(camera->Enabled());
  GameAction::GameStep.Raise(GameStep::GuideLine);
  EXPECT_FALSE(start->StepEnable);
  EXPECT_FALSE(camera->Enabled());
}

TEST(GameStepTest, NamesAndValues) {
  EXPECT_EQ(static_cast<int>(GameStep::Final), 5);
  EXPECT_EQ(ToText(GameStep::Microblading), "Microblading");
  // 9 has no name, so the text falls back to the number.
  EXPECT_EQ(ToText(static_cast<GameStep>(9)), "9");
  // Starts at a value other than the expected one, so reading Cream afterwards shows that the
  // parse wrote it.
  GameStep parsed = GameStep::Start;
  EXPECT_TRUE(TryParseGameStep("Cream", parsed));
  EXPECT_EQ(parsed, GameStep::Cream);
  // Matching is case-sensitive.
  EXPECT_FALSE(TryParseGameStep("cream", parsed));
}

}  // namespace
}  // namespace game
