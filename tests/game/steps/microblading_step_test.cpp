// The microblading step played through pointer input on the headless host: a pigment pressed on
// the colour panel colours the knife, the brow and the strokes, the knife draws strokes into the
// face's painted layer, its head tilts along each stroke, and the next button completes the step.
#include "game/steps/microblading_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/flow/game_action.h"
#include "game/flow/game_data_base.h"
#include "game/flow/player_control.h"
#include "game/ui/common_button.h"
#include "game/ui/common_select_button.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/shader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/steps/tool_step_fixture.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr int kSkinLayer = 9;
constexpr int kTexels = 64;
constexpr float kSkinSize = 0.2f;
constexpr float kSkinZ = 0.42f;
constexpr Vector3 kRest = MicrobladingStep::kKnifeRestPosition;

// A main camera one unit behind the origin; the knife (with its head and a hit point that paints
// along +z) at the scene root, so its local rest position is its world one; a paintable skin
// quad just behind the knife's rest position; an overlay canvas with the colour panel (five
// pigment buttons in a row) and the next button below it.
class MicrobladingStepTest : public testing::ToolStepTest {
 protected:
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  std::unique_ptr<platform::Mesh> skinMesh = platform::Primitives::Quad(kSkinSize, kSkinSize);
  std::unique_ptr<platform::Material> skinMaterial =
      std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Unlit"), "skin");
  std::unique_ptr<platform::Material> knifeMaterial =
      std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Lit"), "pigment");
  platform::PaintableTexture* paint = nullptr;
  DragableModel* knife = nullptr;
  platform::Transform* head = nullptr;
  GameObject* hitPoint = nullptr;
  platform::Painter* painter = nullptr;
  GameObject* panel = nullptr;
  std::vector<CommonSelectButton*> pigments;
  CommonButton* next = nullptr;
  MicrobladingStep* step = nullptr;
  std::vector<int32_t> selections;
  platform::SubscriptionId selectId = 0;

  void SetUp() override {
    MakeStage();
    // Keep the head's body collider out of the pointer's way.
    fixture->root->GetTransform()->SetPosition({10, 0, 0});

    GameObject* skin = GameObject::Create("skin");
    skin->SetActive(false);
    skin->SetLayer(kSkinLayer);
    skin->GetTransform()->SetPosition({kRest.x, kRest.y, kSkinZ});
    skin->AddComponent<platform::MeshFilter>()->SetMesh(skinMesh.get());
    skin->AddComponent<platform::MeshRenderer>()->SetMaterial(skinMaterial.get());
    skin->AddComponent<platform::MeshCollider>();
    paint = skin->AddComponent<platform::PaintableTexture>();
    paint->Width = paint->Height = kTexels;
    skin->SetActive(true);

    GameObject* knifeObject = GameObject::Create("knife");
    knifeObject->AddComponent<platform::BoxCollider>()->SetSize({0.02f, 0.02f, 0.02f});
    knife = knifeObject->AddComponent<DragableModel>();
    head = GameObject::Create("knife head", knifeObject->GetTransform())->GetTransform();
    hitPoint = GameObject::Create("hit point", knifeObject->GetTransform());
    painter = hitPoint->AddComponent<platform::Painter>();
    painter->Radius = 0.03f;
    painter->LayerMask = 1u << kSkinLayer;
    knifeObject->SetActive(false);

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<platform::Canvas>();
    panel = GameObject::CreateUI("colour panel", canvas->GetTransform());
    for (int32_t index = 1; index <= 5; ++index) {
      auto* button = MakeButton<CommonSelectButton>(panel->GetTransform(),
                                                    {-160.0f + 80.0f * (index - 1), 0.0f});
      button->m_type = ItemType::Knife;
      button->m_Index = index;
      pigments.push_back(button);
    }
    panel->SetActive(false);
    next = MakeButton<CommonButton>(canvas->GetTransform(), {0.0f, -300.0f});
    next->GetGameObject()->SetActive(false);

    step = GameObject::Create("microblading step")->AddComponent<MicrobladingStep>();
    step->m_hitPoint = hitPoint;
    step->m_Knife = knife;
    step->m_knifeMaterial = knifeMaterial.get();
    step->m_ColorUIPanel = panel;
    step->m_knifeHead = head;
    step->m_nextButton = next;
    step->m_painter = painter;

    selectId = GameAction::SelectItem.Subscribe(
        [this](ItemType, int32_t index) { selections.push_back(index); });
    StartRecording();
  }

  void TearDown() override {
    ToolStepTest::TearDown();
    GameAction::SelectItem.Unsubscribe(selectId);
  }

  template <class T>
  static T* MakeButton(platform::Transform* parent, Vector2 at) {
    GameObject* go = GameObject::CreateUI("button", parent);
    platform::RectTransform* rect = platform::GetRectTransform(go);
    rect->SetSizeDelta({60.0f, 60.0f});
    rect->SetAnchoredPosition(at);
    go->AddComponent<platform::Image>();
    T* button = go->AddComponent<T>();
    button->m_commonSound = "sounds/tap";
    return button;
  }

  // The screen point of a UI object (overlay canvas: its world position is in screen pixels).
  static Vector2 ScreenOfUI(const platform::Component* ui) {
    Vector3 p = ui->GetTransform()->Position();
    return {p.x, p.y};
  }
  void Tap(Vector2 at) {
    host.PointerDown(at);
    host.Step(1);
    host.PointerUp(at);
    host.Step(1);
  }
  void Invoke() {
    GameAction::GameStep.Raise(GameStep::Microblading);
    host.Step(1);
  }
  // Invokes the step and picks pigment `index`; the knife has reached its rest position.
  void InvokeAndPick(int32_t index) {
    Invoke();
    Tap(ScreenOfUI(pigments[static_cast<size_t>(index - 1)]));
    host.StepSeconds(0.45);
  }

  // Presses the knife and drags it by `steps` moves of `delta` world units, one a frame.
  void Stroke(Vector3 delta, int steps, bool release = true) {
    Vector3 at = knife->GetTransform()->Position();
    host.PointerDown(ScreenOf(at));
    host.Step(1);
    for (int i = 1; i <= steps; ++i) {
      host.PointerMove(ScreenOf(at + delta * static_cast<float>(i)));
      host.Step(1);
    }
    if (release) {
      host.PointerUp(ScreenOf(at + delta * static_cast<float>(steps)));
      host.Step(1);
    }
  }

  // The painted texel under a world point of the skin quad.
  Color TexelAt(Vector3 world) const {
    const float u = (world.x - kRest.x) / kSkinSize + 0.5f;
    const float v = (world.y - kRest.y) / kSkinSize + 0.5f;
    return paint->GetTexture()->GetPixel(static_cast<int>(u * kTexels),
                                         static_cast<int>(v * kTexels));
  }
  int PaintedTexels() const {
    int count = 0;
    for (const platform::Color32& c : paint->GetTexture()->GetPixels32()) count += c.a > 0;
    return count;
  }
  static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }
};

TEST_F(MicrobladingStepTest, InvokeShowsThePanelAndParksTheKnifeUntilAnotherStepIsAnnounced) {
  Invoke();
  EXPECT_TRUE(step->StepEnable);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(knife->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(knife->GetTransform()->Position().x, MicrobladingStep::kKnifeParkX);
  EXPECT_FALSE(hitPoint->ActiveSelf());
  EXPECT_FALSE(next->GetGameObject()->ActiveSelf());

  // Without a pick the next button stays hidden, and a tap where it would be completes nothing.
  host.StepSeconds(3.5);
  EXPECT_FALSE(next->GetGameObject()->ActiveSelf());
  Tap(ScreenOfUI(next));
  EXPECT_TRUE(completions.empty());

  GameAction::GameStep.Raise(GameStep::Cream);
  EXPECT_FALSE(step->StepEnable);
  EXPECT_FALSE(knife->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(next->GetGameObject()->ActiveSelf());
}

TEST_F(MicrobladingStepTest, APigmentPickColoursEverythingSlidesThePanelAndPopsTheButtonUp) {
  Invoke();
  const Color expected = GameDataBase::GetInstance()->GetItemColor(ItemType::Knife, 3);
  Tap(ScreenOfUI(pigments[2]));
  EXPECT_EQ(selections, (std::vector<int32_t>{3}));
  EXPECT_EQ(knifeMaterial->MainColor(), expected);
  EXPECT_EQ(face->FinalColor, expected);
  EXPECT_EQ(fixture->bodyRenderer->GetMaterial()->GetColor("_DetailColor"), expected);
  EXPECT_EQ(painter->BrushColor, expected);

  // Panel and knife slide for 0.4 s, linearly.
  host.StepSeconds(0.2);
  const float panelY = panel->GetTransform()->LocalPosition().y;
  EXPECT_LT(panelY, -150.0f);
  EXPECT_GT(panelY, -250.0f);
  host.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(panel->GetTransform()->LocalPosition().y, MicrobladingStep::kPanelHiddenY);
  ExpectNear(knife->GetTransform()->LocalPosition(), kRest, 1e-5f);

  // The next button shows 3 s after the pick, from scale 0 to 1 over 0.4 s.
  host.StepSeconds(2.5);  // 2.95 s after the pick
  EXPECT_FALSE(next->GetGameObject()->ActiveSelf());
  host.StepSeconds(0.1);
  EXPECT_TRUE(next->GetGameObject()->ActiveSelf());
  EXPECT_LT(next->GetTransform()->LocalScale().x, 1.0f);
  host.StepSeconds(0.45);
  EXPECT_FLOAT_EQ(next->GetTransform()->LocalScale().x, 1.0f);

  Tap(ScreenOfUI(next));
  EXPECT_EQ(completions, (std::vector<GameStep>{GameStep::Cream}));
}

TEST_F(MicrobladingStepTest, TheBladeDrawsStrokesInThePigmentWhileHeld) {
  InvokeAndPick(2);
  const Color pigment = GameDataBase::GetInstance()->GetItemColor(ItemType::Knife, 2);
  EXPECT_EQ(PaintedTexels(), 0);
  const Vector3 from = knife->GetTransform()->Position();
  const Vector3 delta(0.004f, 0.0f, 0.0f);

  Stroke(delta, 10, false);
  EXPECT_TRUE(step->triggerAnim);
  EXPECT_TRUE(hitPoint->ActiveSelf());
  EXPECT_TRUE(face->IsPlaying("pain"));
  host.PointerUp(ScreenOf(from + delta * 10.0f));
  host.Step(1);
  EXPECT_FALSE(step->triggerAnim);
  EXPECT_FALSE(hitPoint->ActiveSelf());

  // A line of the pigment along the stroke, nothing beside it.
  for (float along : {0.25f, 0.5f, 0.75f}) {
    const Color texel = TexelAt(from + delta * (10.0f * along));
    EXPECT_NEAR(texel.r, pigment.r, 0.02f) << along;
    EXPECT_NEAR(texel.g, pigment.g, 0.02f) << along;
    EXPECT_NEAR(texel.b, pigment.b, 0.02f) << along;
    EXPECT_GT(texel.a, 0.5f) << along;
  }
  EXPECT_EQ(TexelAt(from + Vector3(0.02f, 0.05f, 0)).a, 0.0f);

  // The released knife returns to its rest position in 0.2 s and paints no more.
  const int painted = PaintedTexels();
  host.StepSeconds(0.25);
  ExpectNear(knife->GetTransform()->LocalPosition(), kRest, 1e-5f);
  EXPECT_EQ(PaintedTexels(), painted);
}

TEST_F(MicrobladingStepTest, TheHeadTiltsByHalfTheStrokeAngle) {
  struct Case {
    Vector3 delta;
    float angle;
    Vector3 headEuler;
  };
  const std::vector<Case> cases = {
      {{0.003f, 0, 0}, -90.0f, {-90, 0, 45}},
      {{0, 0.003f, 0}, 0.0f, {-90, 0, 0}},
      {{-0.003f, 0, 0}, 90.0f, {-90, 0, -45}},
  };
  InvokeAndPick(1);
  for (const Case& c : cases) {
    Stroke(c.delta, 3, false);
    EXPECT_NEAR(step->targetAngle, c.angle, 0.5f);
    host.StepSeconds(2.0);  // the head eases toward the tilt by five times the frame time
    const platform::Quaternion want = platform::EulerToQuat(c.headEuler);
    EXPECT_NEAR(platform::Angle(head->LocalRotation() * Vector3(0, 0, 1), want * Vector3(0, 0, 1)),
                0.0f, 0.5f)
        << c.angle;
    EXPECT_NEAR(platform::Angle(head->LocalRotation() * Vector3(1, 0, 0), want * Vector3(1, 0, 0)),
                0.0f, 0.5f)
        << c.angle;
    const platform::Quaternion held = head->LocalRotation();
    host.PointerUp(ScreenOf(knife->GetTransform()->Position()));
    host.StepSeconds(0.5);
    // After the release the head keeps its last tilt.
    EXPECT_NEAR(platform::Angle(head->LocalRotation() * Vector3(0, 0, 1), held * Vector3(0, 0, 1)),
                0.0f, 1e-3f);
  }
}

TEST_F(MicrobladingStepTest, MovesBelowTheThresholdKeepTheStrokeDirection) {
  InvokeAndPick(1);
  Stroke({0.003f, 0, 0}, 3, false);
  ASSERT_NEAR(step->targetAngle, -90.0f, 0.5f);
  // Upward by 0.0003 world units a frame: the knife moves, the direction does not change.
  const Vector3 at = knife->GetTransform()->Position();
  for (int i = 1; i <= 10; ++i) {
    host.PointerMove(ScreenOf(at + Vector3(0, 0.0003f * static_cast<float>(i), 0)));
    host.Step(1);
  }
  EXPECT_GT(knife->GetTransform()->Position().y, at.y + 0.002f);
  EXPECT_NEAR(step->targetAngle, -90.0f, 0.5f);
  // One move above it turns the stroke upward.
  host.PointerMove(ScreenOf(knife->GetTransform()->Position() + Vector3(0, 0.002f, 0)));
  host.Step(1);
  EXPECT_NEAR(step->targetAngle, 0.0f, 0.5f);
}

TEST_F(MicrobladingStepTest, EveryNewStrokeWincesOnItsFirstDragFrame) {
  InvokeAndPick(4);
  Stroke({0.003f, 0, 0}, 2);
  host.StepSeconds(1.5);  // the wince has played back to open eyes
  ASSERT_FALSE(face->IsPlaying("pain"));

  // The press alone reports no drag frame yet; the first one plays the wince.
  host.PointerDown(ScreenOf(knife->GetTransform()->Position()));
  host.Step(1);
  host.Step(1);
  EXPECT_TRUE(face->IsPlaying("pain"));
  // Held on, the wince is not restarted every frame.
  host.StepSeconds(1.5);
  EXPECT_FALSE(face->IsPlaying("pain"));
  host.PointerUp(ScreenOf(knife->GetTransform()->Position()));
  host.Step(1);
}

TEST_F(MicrobladingStepTest, TheHeadTurnsWithTheFingerWhileTheKnifeIsHeld) {
  platform::Transform* faceRoot = fixture->root->GetTransform();
  InvokeAndPick(1);
  ExpectTheHeadToTurnWithTheFinger(knife->GetTransform()->Position());

  GameAction::GameStep.Raise(GameStep::Cream);
  faceRoot->SetLocalEulerAngles({0, 90, 0});
  host.StepSeconds(0.5);
  EXPECT_NEAR(faceRoot->LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(MicrobladingStepTest, OtherKindsAndLatePopUpsChangeNothing) {
  Invoke();
  const Color before = knifeMaterial->MainColor();
  GameAction::SelectItem.Raise(static_cast<ItemType>(7), 2);
  host.StepSeconds(3.5);
  EXPECT_EQ(knifeMaterial->MainColor(), before);
  EXPECT_EQ(face->FinalColor, Color(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(panel->GetTransform()->LocalPosition().y, 0.0f);
  EXPECT_FALSE(next->GetGameObject()->ActiveSelf());

  // A pick whose pop-up falls after the step is over leaves the button hidden.
  Tap(ScreenOfUI(pigments[0]));
  GameAction::GameStep.Raise(GameStep::Cream);
  host.StepSeconds(3.5);
  EXPECT_FALSE(next->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(completions.empty());
}

TEST_F(MicrobladingStepTest, PickingAgainRecoloursAndSchedulesTheButtonOnceMore) {
  Invoke();
  Tap(ScreenOfUI(pigments[0]));
  host.StepSeconds(0.1);  // the panel is still in reach
  Tap(ScreenOfUI(pigments[4]));
  const Color last = GameDataBase::GetInstance()->GetItemColor(ItemType::Knife, 5);
  EXPECT_EQ(selections, (std::vector<int32_t>{1, 5}));
  EXPECT_EQ(knifeMaterial->MainColor(), last);
  EXPECT_EQ(face->FinalColor, last);
  EXPECT_EQ(painter->BrushColor, last);
  host.StepSeconds(3.0);
  EXPECT_TRUE(next->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace game
