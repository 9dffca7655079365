// What the tests of the tool steps (culling, microblading, cream) share: the headless host at
// 540x960, a main camera one unit behind the origin, the small face model, optionally a game
// manager that answers completions, the completions raised, and the head turn that follows the
// finger on a held tool.
//
// A test's SetUp calls MakeStage first, builds its step and tools, then calls StartRecording.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/player_control.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "tests/game/flow/face_fixture.h"

namespace game::testing {

class ToolStepTest : public ::testing::Test {
 protected:
  static constexpr float kScreenWidth = 540.0f;

  platform::HeadlessHost host{{.width = 540, .height = 960}};
  std::unique_ptr<FaceFixture> fixture;
  PlayerControl* face = nullptr;
  // Made only when MakeStage is given a step list.
  GameManager* manager = nullptr;
  // Every GameStepComplete raised since StartRecording, in order.
  std::vector<GameStep> completions;

  // The main camera at (0, 0, -1); with `steps`, a game manager over that list that has
  // announced `announced` entries, disabled so that it runs no level of its own (it answers
  // completions by announcing the next entry; the tests announce their step themselves); then
  // the face model with nine final strands per brow root and no stray hairs.
  void MakeStage(const std::vector<GameStep>* steps = nullptr, int32_t announced = 0) {
    platform::GameObject* eye = platform::GameObject::Create("camera");
    eye->GetTransform()->SetPosition({0, 0, -1});
    eye->AddComponent<platform::Camera>()->SetMainTagged(true);
    if (steps != nullptr) {
      manager = platform::GameObject::Create("manager")->AddComponent<GameManager>();
      manager->SetEnabled(false);
      manager->StepList = steps;
      manager->curStepIndex = announced;
    }
    fixture = std::make_unique<FaceFixture>(9, 0);
    face = fixture->face;
  }

  // Records the completions (after every handler the stage subscribed) and steps one frame.
  void StartRecording() {
    completeId_ =
        GameAction::GameStepComplete.Subscribe([this](GameStep s) { completions.push_back(s); });
    host.Step(1);
  }

  void TearDown() override { GameAction::GameStepComplete.Unsubscribe(completeId_); }

  static platform::Vector2 ScreenOf(platform::Vector3 world) {
    const platform::Vector3 s = platform::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // Presses the tool at `at` and drags the finger to the right edge of the screen: the head
  // turns the full 6 degrees (yaw 186) within 1.5 s, and back to 180 within 1.5 s of the release.
  void ExpectTheHeadToTurnWithTheFinger(platform::Vector3 at) {
    const platform::Transform* head = fixture->root->GetTransform();
    const platform::Vector2 edge{kScreenWidth, ScreenOf(at).y};
    host.PointerDown(ScreenOf(at));
    host.Step(1);
    host.PointerMove(edge);
    host.StepSeconds(1.5);
    EXPECT_NEAR(head->LocalEulerAngles().y, 186.0f, 0.1f);
    host.PointerUp(edge);
    host.StepSeconds(1.5);
    EXPECT_NEAR(head->LocalEulerAngles().y, 180.0f, 0.1f);
  }

 private:
  platform::SubscriptionId completeId_ = 0;
};

}  // namespace game::testing
