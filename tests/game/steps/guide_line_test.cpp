// The guide-line step played through pointer input on the headless host: a stroke blinks, the
// tool is put on its start point, the control line follows the drag, and after the release the
// hands demonstrate the stroke, its mark is blended into the face's detail texture and the next
// stroke is offered; after the last one the step completes once.
#include "game/steps/guide_line_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/flow/game_action.h"
#include "game/flow/player_control.h"
#include "game/sculpt/guide_line_control.h"
#include "game/sculpt/guide_line_templet.h"
#include "game/sculpt/hand_anim.h"
#include "game/sculpt/line_view.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/texture2d.h"
#include "tests/game/flow/face_fixture.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr int kStrokes = 3;

LineView* MakeLine(const std::string& name, std::vector<Vector3> points,
                   platform::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<platform::LineRenderer>();
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject::Create(name + " p" + std::to_string(i), go->GetTransform())
        ->GetTransform()
        ->SetPosition(points[i]);
  }
  return go->AddComponent<LineView>();
}

class GuideLineTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host{{.width = 540, .height = 960}};
  std::unique_ptr<testing::FaceFixture> face;
  platform::Texture2D* detail = nullptr;
  std::vector<std::unique_ptr<platform::Texture2D>> marks;
  GuideLineStep* step = nullptr;
  GuideLineControl* control = nullptr;
  DragableModel* tool = nullptr;
  HandAnim* hands = nullptr;
  std::vector<LineView*> shown;
  std::vector<LineView*> real;
  std::vector<GameStep> completions;
  platform::SubscriptionId completeId = 0;

  void SetUp() override {
    GameObject* eye = GameObject::Create("camera");
    eye->GetTransform()->SetPosition({0, 0, -3});
    eye->AddComponent<platform::Camera>()->SetMainTagged(true);

    face = std::make_unique<testing::FaceFixture>();
    face->face->DetailTexture =
        platform::Texture2D::Create(8, 8, platform::TextureFormat::RGBA32, false, "detail");
    detail = face->face->DetailTexture.get();

    GameObject* toolObject = GameObject::Create("guide tool");
    toolObject->AddComponent<platform::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    tool = toolObject->AddComponent<DragableModel>();
    toolObject->SetActive(false);

    GameObject* controlObject = GameObject::Create("guide lines");
    controlObject->SetActive(false);
    auto* normal = GameObject::Create("normal", controlObject->GetTransform())
                       ->AddComponent<GuideLineTemplet>();
    auto* hidden =
        GameObject::Create("real", controlObject->GetTransform())->AddComponent<GuideLineTemplet>();
    for (int i = 0; i < kStrokes; ++i) {
      float y = 0.2f * static_cast<float>(i);
      shown.push_back(MakeLine("shown " + std::to_string(i), {{-0.3f, y, 0}, {0.3f, y, 0}},
                               normal->GetTransform()));
      shown.back()->GetGameObject()->SetActive(false);
      real.push_back(MakeLine("real " + std::to_string(i), {{-0.3f, y, 0}, {0.3f, y, 0}},
                              hidden->GetTransform()));
      normal->_lineViews.push_back(shown.back());
      hidden->_lineViews.push_back(real.back());
      // Stroke i paints pixel (i, 0) opaque red.
      marks.push_back(platform::Texture2D::Create(8, 8, platform::TextureFormat::RGBA32, false,
                                                  "mark " + std::to_string(i)));
      marks.back()->SetPixel(i, 0, Color(1, 0, 0, 1));
    }
    GameObject* handObject = GameObject::Create("hands", controlObject->GetTransform());
    hands = handObject->AddComponent<HandAnim>();
    hands->leftHand = GameObject::Create("left", handObject->GetTransform())->GetTransform();
    hands->rightHand = GameObject::Create("right", handObject->GetTransform())->GetTransform();

    control = controlObject->AddComponent<GuideLineControl>();
    control->Templet_Noraml = normal;
    control->Templet_Real = hidden;
    control->m_dragModel = tool;
    for (auto& mark : marks) control->m_LineTextures.push_back(mark.get());
    control->m_handAnim = hands;
    control->m_ControlLine = MakeLine("control", {{0, 0, 0}, {0, 0, 0}});

    step = GameObject::Create("guide step")->AddComponent<GuideLineStep>();
    step->m_guideLineControl = control;

    completeId =
        GameAction::GameStepComplete.Subscribe([this](GameStep s) { completions.push_back(s); });
    host.Step(1);
  }

  void TearDown() override { GameAction::GameStepComplete.Unsubscribe(completeId); }

  Vector2 ScreenOf(Vector3 world) const {
    Vector3 s = platform::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector3 ToolPosition() const { return tool->GetTransform()->Position(); }
  Vector3 ControlPoint(int i) const { return control->m_ControlLine->GetPoint(i)->Position(); }

  // Presses the tool where it is, drags it `frames` frames by `stepPx` per frame, releases.
  void Trace(Vector2 stepPx, int frames) {
    Vector2 at = ScreenOf(ToolPosition());
    host.PointerDown(at);
    host.Step(1);
    for (int i = 0; i < frames; ++i) {
      at += stepPx;
      host.PointerMove(at);
      host.Step(1);
    }
    host.PointerUp(at);
    host.Step(1);
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(GuideLineTest, InvokeOffersTheFirstStrokeAtItsStartPoint) {
  GameAction::GameStep.Raise(GameStep::GuideLine);
  EXPECT_TRUE(step->StepEnable);
  EXPECT_TRUE(control->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(control->Templet_Real->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(PlayerControl::Instance()->IsPlaying("eye_close"));
  EXPECT_TRUE(shown[0]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(shown[1]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(tool->GetGameObject()->ActiveSelf());
  Vector3 start = real[0]->GetPoint(0)->Position();
  ExpectNear(ToolPosition(), start);
  ExpectNear(ControlPoint(0), start);
  ExpectNear(ControlPoint(1), start);

  GameAction::GameStep.Raise(GameStep::Culling);
  EXPECT_FALSE(step->StepEnable);
  EXPECT_FALSE(control->GetGameObject()->ActiveSelf());
}

TEST_F(GuideLineTest, TheCurrentLineBlinksWithAPeriodOfEightTenths) {
  GameAction::GameStep.Raise(GameStep::GuideLine);
  platform::LineRenderer* renderer = shown[0]->_renderer.Get();
  std::vector<bool> states;
  for (int i = 0; i < 6; ++i) {
    host.StepSeconds(0.2);
    states.push_back(renderer->Enabled());
  }
  // Visible 0.4 s, hidden 0.4 s, from the end of the invoking frame.
  EXPECT_EQ(states, (std::vector<bool>{true, true, false, false, true, true}));
  shown[0]->PlayBlink();  // already blinking: no second routine
  shown[0]->StopBlink();
  bool frozen = renderer->Enabled();
  host.StepSeconds(1.0);
  EXPECT_EQ(renderer->Enabled(), frozen);
  shown[0]->StopBlink();  // nothing running: nothing happens
}

TEST_F(GuideLineTest, TheControlLineFollowsTheDragAndTheMarkIsPaintedAfterTheHands) {
  GameAction::GameStep.Raise(GameStep::GuideLine);
  Vector3 start = real[0]->GetPoint(0)->Position();
  Vector2 at = ScreenOf(ToolPosition());
  host.PointerDown(at);
  host.Step(1);
  for (int i = 0; i < 10; ++i) {
    at += Vector2(12, 3);
    host.PointerMove(at);
    host.Step(1);
    ExpectNear(ControlPoint(1), ToolPosition());
  }
  ExpectNear(ControlPoint(0), start);
  EXPECT_GT(ToolPosition().x, start.x + 0.1f);
  EXPECT_GT(control->m_ControlLine->m_Length, 0.1f);
  Vector3 end = ToolPosition();

  host.PointerUp(at);
  host.Step(1);
  EXPECT_FALSE(shown[0]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(control->m_ControlLine->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(hands->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(tool->GetGameObject()->ActiveSelf());

  host.StepSeconds(1.05);  // the hands have spread to the two ends of the drawn line
  ExpectNear(hands->leftHand->Position(), start, 1e-2f);
  ExpectNear(hands->rightHand->Position(), end, 1e-2f);
  Vector3 right = hands->GetTransform()->Right();
  Vector3 along = glm::normalize(end - start);
  EXPECT_NEAR(glm::dot(right, along), 1.0f, 1e-3f);

  host.StepSeconds(0.65);  // 1.7 s after the release: not painted yet
  EXPECT_EQ(detail->GetPixel(0, 0), Color(0, 0, 0, 0));
  host.StepSeconds(0.15);  // 1.85 s
  EXPECT_EQ(detail->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(detail->GetPixel(1, 0), Color(0, 0, 0, 0));
  host.StepSeconds(0.4);  // 2.25 s: still pausing
  EXPECT_EQ(control->DragLineIndex, 0);
  EXPECT_FALSE(shown[1]->GetGameObject()->ActiveSelf());

  host.StepSeconds(0.1);  // the next stroke is offered 0.5 s after the painting
  EXPECT_EQ(control->DragLineIndex, 1);
  EXPECT_TRUE(shown[1]->GetGameObject()->ActiveSelf());
  ExpectNear(ToolPosition(), real[1]->GetPoint(0)->Position());
  EXPECT_TRUE(hands->GetGameObject()->ActiveSelf());  // still retreating
  host.StepSeconds(0.5);                              // 1 s after the painting the hands are gone
  EXPECT_FALSE(hands->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(completions.empty());
}

TEST_F(GuideLineTest, ThreeStrokesCompleteTheStepOnceAndHideTheTool) {
  platform::LogCapture capture;
  GameAction::GameStep.Raise(GameStep::GuideLine);
  for (int stroke = 0; stroke < kStrokes; ++stroke) {
    // The last stroke is released without any drag: a zero-length line, painted as usual.
    Trace({10, 0}, stroke == kStrokes - 1 ? 0 : 5);
    // A second release while the stroke completes is ignored.
    host.StepSeconds(0.3);
    Trace({10, 0}, 0);
    host.StepSeconds(2.3);
    EXPECT_EQ(detail->GetPixel(stroke, 0), Color(1, 0, 0, 1)) << "stroke " << stroke;
  }
  EXPECT_EQ(control->DragLineIndex, kStrokes);
  EXPECT_EQ(completions, (std::vector<GameStep>{GameStep::Culling}));
  EXPECT_FALSE(tool->GetGameObject()->ActiveSelf());
  // A stray release after the last stroke (the tool shown again by someone else) completes
  // nothing more.
  tool->GetGameObject()->SetActive(true);
  tool->OnDrag.Raise(DragState::Release);
  host.StepSeconds(3.0);
  EXPECT_EQ(control->DragLineIndex, kStrokes);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0);
}

TEST_F(GuideLineTest, AQuickNextStrokeKeepsItsHandsWhenThePreviousRetreatWouldEnd) {
  GameAction::GameStep.Raise(GameStep::GuideLine);
  Trace({10, 0}, 3);
  host.StepSeconds(2.35);  // stroke 1 offered; stroke 0's hands retreat until 2.8 s
  ASSERT_EQ(control->DragLineIndex, 1);
  Trace({10, 0}, 3);
  host.StepSeconds(0.6);  // past the end of the old retreat, inside the new demonstration
  EXPECT_TRUE(hands->GetGameObject()->ActiveSelf());
  host.StepSeconds(1.8);
  EXPECT_EQ(detail->GetPixel(1, 0), Color(1, 0, 0, 1));
}

// Taps on the tool while the hands demonstrate a stroke trace nothing, also the one whose press
// is held across the offer of the next stroke: its drag and its release are not that stroke's,
// and the tool goes back to the start point. The next stroke counts from a press made on it.
TEST_F(GuideLineTest, TapsDuringTheDemonstrationDoNotCountAsTheNextStroke) {
  GameAction::GameStep.Raise(GameStep::GuideLine);
  Trace({10, 0}, 5);
  // Quick taps through the demonstration (the next stroke is offered 2.3 s after the release),
  // then a press held until the offer comes.
  int taps = 0;
  for (; taps < 60; ++taps) {
    const Vector2 at = ScreenOf(ToolPosition());
    host.PointerDown(at);
    host.Step(1);
    host.PointerUp(at);
    host.Step(1);
  }
  ASSERT_EQ(control->DragLineIndex, 0) << "offered during the taps";
  host.PointerDown(ScreenOf(ToolPosition()));
  ASSERT_TRUE(host.StepUntil([&] { return control->DragLineIndex == 1; }, 120));
  ASSERT_TRUE(tool->InDrag);
  // Dragged on and released: the stroke just offered stays offered.
  Vector2 at = ScreenOf(ToolPosition());
  for (int i = 0; i < 4; ++i) {
    at += Vector2(10, 0);
    host.PointerMove(at);
    host.Step(1);
  }
  ExpectNear(ControlPoint(1), real[1]->GetPoint(0)->Position());
  host.PointerUp(at);
  host.Step(1);
  ExpectNear(ToolPosition(), real[1]->GetPoint(0)->Position());
  host.StepSeconds(3.0);
  EXPECT_EQ(control->DragLineIndex, 1);
  EXPECT_TRUE(shown[1]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(control->m_ControlLine->GetGameObject()->ActiveSelf());
  EXPECT_EQ(detail->GetPixel(1, 0), Color(0, 0, 0, 0));

  Trace({10, 0}, 5);
  host.StepSeconds(2.3);
  EXPECT_EQ(detail->GetPixel(1, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(control->DragLineIndex, 2);
  EXPECT_TRUE(completions.empty());
}

TEST_F(GuideLineTest, AReleaseWhileTheStepIsOverIsIgnored) {
  GameAction::GameStep.Raise(GameStep::GuideLine);
  GameAction::GameStep.Raise(GameStep::Culling);
  tool->OnDrag.Raise(DragState::Release);
  host.StepSeconds(3.0);
  EXPECT_EQ(control->DragLineIndex, 0);
  EXPECT_TRUE(completions.empty());
}

struct BlendCase {
  Color source;
  Color target;
  Color expected;
};

TEST(GuideLineBlend, SourceAlphaWeighsAllFourChannels) {
  platform::HeadlessHost host;
  const std::vector<BlendCase> cases = {
      {{1, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}},  // transparent: kept
      {{1, 0.5f, 0, 1}, {0.2f, 0.4f, 0.6f, 0.8f}, {1, 0.5f, 0, 1}},        // opaque: replaced
      {{1, 1, 1, 0.5f}, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.75f}},  // alpha s.a² + d.a(1−s.a)
  };
  for (const BlendCase& c : cases) {
    auto source = platform::Texture2D::Create(1, 1, platform::TextureFormat::RGBA32, false);
    auto target = platform::Texture2D::Create(2, 2, platform::TextureFormat::RGBA32, false);
    source->SetPixel(0, 0, c.source);
    target->SetPixel(0, 0, c.target);
    target->SetPixel(1, 1, c.target);
    const Color outside = target->GetPixel(1, 1);
    GuideLineControl::BlendInto(*source, *target);
    Color got = target->GetPixel(0, 0);
    EXPECT_NEAR(got.r, c.expected.r, 1.0f / 255);
    EXPECT_NEAR(got.g, c.expected.g, 1.0f / 255);
    EXPECT_NEAR(got.b, c.expected.b, 1.0f / 255);
    EXPECT_NEAR(got.a, c.expected.a, 1.0f / 255);
    EXPECT_EQ(target->GetPixel(1, 1), outside);  // beyond the mark: untouched
  }
}

TEST(GuideLineBlend, ALargerMarkPaintsOnlyTheOverlapAndIsReported) {
  platform::HeadlessHost host;
  platform::LogCapture capture;
  auto source = platform::Texture2D::Create(4, 4, platform::TextureFormat::RGBA32, false, "big");
  auto target = platform::Texture2D::Create(2, 2, platform::TextureFormat::RGBA32, false);
  source->SetPixel(1, 1, Color(0, 1, 0, 1));
  GuideLineControl::BlendInto(*source, *target);
  EXPECT_EQ(target->GetPixel(1, 1), Color(0, 1, 0, 1));
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "[big]"));
}

TEST(LineViewLength, SumsTheDistancesBetweenConsecutivePoints) {
  platform::HeadlessHost host;
  LineView* three = MakeLine("three", {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
  LineView* one = MakeLine("one", {{1, 1, 1}});
  host.Step(1);
  EXPECT_FLOAT_EQ(three->m_Length, 17.0f);
  EXPECT_EQ(three->_renderer->PositionCount(), 3);
  EXPECT_FLOAT_EQ(one->m_Length, 0.0f);
}

}  // namespace
}  // namespace game
