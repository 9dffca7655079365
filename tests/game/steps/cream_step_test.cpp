// The cream step played through pointer input on the headless host: the layer and the pencil
// slide in while the pencil is locked, pencil strokes build the layer up until the sponge takes
// over and the finished brow shows, and sponge wiping fades the guide-line overlay and completes
// the step once.
#include "game/steps/cream_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/player_control.h"
#include "game/sculpt/collider_cast_trigger.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "tests/game/flow/face_fixture.h"
#include "tests/game/steps/tool_step_fixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr int kLayerLayer = 9;
constexpr int kGrid = 9;  // vertices per side of the layer
// The layer is drawn at a fiftieth of its mesh units and turned so that its local +y points
// away from the camera, into the face: the sponge's lift then presses the cream in along the
// sponge's own cast. Mesh units: a sheet 2 wide, 1.5 beyond the tool tips (0.03 in the world),
// raised toward the camera by 0.5 (0.01 in the world).
constexpr float kLayerScale = 0.02f;
constexpr float kLayerHalfSize = 1.0f;
constexpr float kLayerDepth = 1.5f;
constexpr float kLayerRaise = 0.5f;
// Slowdown per world unit of a vertex's raise: the full slowdown for this layer's 0.01, so that
// building and wiping take strokes rather than one touch.
constexpr float kSculptDistSlowdown = 150.0f;
// The most one drag frame moves the layer's progress near the marks with the brushes slowed:
// the pencil completes a vertex or two at a time; the sponge's wide brush lifts a whole ring of
// vertices of the grid at once.
constexpr float kPencilStep = 0.02f;
constexpr float kSpongeStep = 0.08f;

// The step's virtual camera: only its enabled flag and its transform matter here.
class CameraStandIn : public platform::Behaviour {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

class CreamStepTest : public testing::ToolStepTest {
 protected:
  std::vector<GameStep> steps{GameStep::Start,        GameStep::GuideLine, GameStep::Culling,
                              GameStep::Microblading, GameStep::Cream,     GameStep::Final};
  CreamStep* step = nullptr;
  SculptableMesh* layer = nullptr;
  DragableModel* pencil = nullptr;
  DragableModel* sponge = nullptr;
  platform::Transform* stage = nullptr;
  platform::Transform* virtualCamera = nullptr;
  std::unique_ptr<platform::Mesh> layerMesh;

  void SetUp() override {
    // The manager answers completions only; the tests announce Cream as it would.
    MakeStage(&steps, 5);
    // The head faces the camera (yaw 180), as the tools' stage does: the scene's local values
    // are in that frame.
    fixture->root->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    stage = GameObject::Create("tools")->GetTransform();
    stage->SetLocalEulerAngles({0, 180, 0});

    layer = MakeLayer();
    pencil = MakeTool("pencil", {0.0251f, -0.1f, 0.3742f}, {0, 180, 0});
    sponge = MakeTool("sponge", {0.5f, 0.0072f, 0.3742f}, {0, 180, 0});
    sponge->GetGameObject()->SetActive(false);
    pencil->GetGameObject()->SetActive(false);

    GameObject* cameraObject = GameObject::Create("cream camera", stage);
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -0.5f});
    virtualCamera = cameraObject->GetTransform();

    step = GameObject::Create("cream step")->AddComponent<CreamStep>();
    step->_sculptableMesh = layer;
    step->m_pencil = pencil;
    step->m_HitPoint = pencil->GetComponent<ColliderCastTrigger>();
    step->m_sponge = sponge;
    step->m_spongeTrigger = sponge->GetComponent<ColliderCastTrigger>();
    step->TriggerCamera = cameraObject->AddComponent<CameraStandIn>();
    step->TriggerCamera->SetEnabled(false);

    StartRecording();
  }

  // A square sheet of kGrid x kGrid vertices facing the camera, whose blend shape raises it
  // toward the camera, with a mesh collider; hidden and above its working spot.
  SculptableMesh* MakeLayer() {
    std::vector<Vector3> positions;
    std::vector<Vector3> deltas;
    std::vector<int> triangles;
    for (int row = 0; row < kGrid; ++row) {
      for (int col = 0; col < kGrid; ++col) {
        const float x =
            -kLayerHalfSize + 2 * kLayerHalfSize * static_cast<float>(col) / (kGrid - 1);
        const float y =
            -kLayerHalfSize + 2 * kLayerHalfSize * static_cast<float>(row) / (kGrid - 1);
        positions.emplace_back(x, kLayerDepth, y);
        deltas.emplace_back(0, -kLayerRaise, 0);
      }
    }
    for (int row = 0; row + 1 < kGrid; ++row) {
      for (int col = 0; col + 1 < kGrid; ++col) {
        const int a = row * kGrid + col;
        for (int i : {a, a + kGrid, a + 1, a + 1, a + kGrid, a + kGrid + 1}) triangles.push_back(i);
        for (int i : {a, a + 1, a + kGrid, a + 1, a + kGrid + 1, a + kGrid}) triangles.push_back(i);
      }
    }
    layerMesh = std::make_unique<platform::Mesh>("cream layer");
    layerMesh->SetVertices(positions);
    std::vector<Vector2> uv;
    for (const Vector3& p : positions) uv.emplace_back(p.x, p.y);
    layerMesh->SetUv(std::move(uv));
    layerMesh->SetTriangles(triangles);
    layerMesh->RecalculateNormals();
    layerMesh->AddBlendShapeFrame("cream", 100.0f, deltas, {}, {});

    GameObject* object = GameObject::Create("cream layer", stage);
    object->SetLayer(kLayerLayer);
    object->GetTransform()->SetLocalPosition({0.0251f, 0.1f, 0.3742f});
    object->GetTransform()->SetLocalEulerAngles({-90, 0, 0});
    object->GetTransform()->SetLocalScale({kLayerScale, kLayerScale, kLayerScale});
    object->AddComponent<platform::SkinnedMeshRenderer>()->SetSharedMesh(layerMesh.get());
    object->AddComponent<platform::MeshCollider>();
    auto* sculptable = object->AddComponent<SculptableMesh>();
    sculptable->sculptDistSlowdown = kSculptDistSlowdown;
    object->SetActive(false);
    return sculptable;
  }

  DragableModel* MakeTool(const char* name, Vector3 local, Vector3 euler) {
    GameObject* object = GameObject::Create(name, stage);
    object->GetTransform()->SetLocalPosition(local);
    object->GetTransform()->SetLocalEulerAngles(euler);
    object->AddComponent<platform::BoxCollider>()->SetSize({0.01f, 0.01f, 0.01f});
    auto* tool = object->AddComponent<DragableModel>();
    auto* cast = object->AddComponent<ColliderCastTrigger>();
    cast->m_castType = CastType::Point;
    cast->m_layerMask = 1u << kLayerLayer;
    cast->dir = 0.3f;
    return tool;
  }

  float OverlayAlpha() const {
    return fixture->bodyRenderer->GetMaterials()[0]->GetFloat("_DetailAlpha");
  }

  void Invoke() {
    GameAction::GameStep.Raise(GameStep::Cream);
    host.StepSeconds(3.0);  // the entry routine has run
  }

  // Where a tool's cast meets the middle of the layer: the pencil's tip points a little upward.
  Vector3 Over(const DragableModel* tool) const {
    const Vector3 centre = layer->GetTransform()->Position();
    return tool == pencil ? centre - Vector3(0, 0.011f, 0) : centre;
  }

  // Presses `tool` where it is and drags it in rows over the layer (offsets from Over(tool)), one
  // pointer move a frame, calling `frame` after each; stops early when `frame` returns false.
  // Releases at the end.
  template <class Frame>
  void Scrub(DragableModel* tool, float halfWidth, float halfHeight, int rows, Frame frame) {
    host.PointerDown(ScreenOf(tool->GetTransform()->Position()));
    host.Step(1);
    bool going = true;
    for (int row = 0; row < rows && going; ++row) {
      const float y = -halfHeight + 2 * halfHeight * static_cast<float>(row) / (rows - 1);
      for (int i = 0; i <= 10 && going; ++i) {
        float x = -halfWidth + 2 * halfWidth * static_cast<float>(i) / 10;
        if (row % 2 == 1) x = -x;
        // The layer turns with the head, which follows the finger: aim at where it is now.
        host.PointerMove(ScreenOf(Over(tool) + Vector3(x, y, 0)));
        host.Step(1);
        going = frame();
      }
    }
    host.PointerUp(ScreenOf(tool->GetTransform()->Position()));
    host.Step(1);
  }

  // Ten times the slowdown: each drag frame moves the layer's progress by a small step, so that
  // the frames around a mark show where it lies. The sponge's lift adds up over its many more
  // frames and presses the layer deep in: its cast reaches as far.
  void SlowTheBrushes() {
    layer->sculptDistSlowdown = 10 * kSculptDistSlowdown;
    layer->maxSculptDistSlowdown = 10 * layer->maxSculptDistSlowdown;
    step->m_spongeTrigger->dir = 20.0f;
  }

  // Plays the pencil phase to the switch; returns the progression of every drag frame before it.
  std::vector<float> PlayPencil() {
    std::vector<float> before;
    for (int pass = 0; pass < 400 && !step->SwitchedToSponge(); ++pass) {
      Scrub(pencil, 0.02f, 0.02f, 5, [&] {
        if (step->SwitchedToSponge()) return false;
        before.push_back(layer->GetProgression());
        return true;
      });
    }
    return before;
  }
};

TEST_F(CreamStepTest, InvokePreparesTheLayerAndSlidesItInWithThePencilLockedAtFirst) {
  GameAction::GameStep.Raise(GameStep::Cream);
  EXPECT_TRUE(step->StepEnable);
  EXPECT_TRUE(step->TriggerCamera->Enabled());
  EXPECT_TRUE(layer->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(pencil->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(sponge->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(layer->IsPrepared());
  EXPECT_FALSE(pencil->Enable);

  // A drag in the locked time neither moves the pencil nor sculpts.
  host.StepSeconds(0.5);
  const Vector3 held = pencil->GetTransform()->Position();
  host.PointerDown(ScreenOf(held));
  host.Step(1);
  host.PointerMove(ScreenOf(held + Vector3(0.03f, 0.02f, 0)));
  host.StepSeconds(1.0);
  EXPECT_EQ(pencil->GetTransform()->Position(), held);
  EXPECT_FALSE(pencil->InDrag);
  host.PointerUp(ScreenOf(held));
  host.Step(1);

  // Halfway through the slide (2.4 s): linear.
  host.StepSeconds(0.9);
  EXPECT_FALSE(pencil->Enable);
  // The camera, the layer and the pencil slide together, linearly.
  const float cameraShare = virtualCamera->LocalPosition().x / CreamStep::kCameraLocalX;
  EXPECT_GT(cameraShare, 0.3f);
  EXPECT_LT(cameraShare, 0.7f);
  EXPECT_NEAR((0.1f - layer->GetTransform()->LocalPosition().y) / (0.1f - 0.0072f), cameraShare,
              1e-3f);
  EXPECT_NEAR((pencil->GetTransform()->LocalPosition().y + 0.1f) / (0.1f + 0.0072f), cameraShare,
              1e-3f);

  host.StepSeconds(0.55);  // 2.95 s: settled and unlocked
  EXPECT_TRUE(pencil->Enable);
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  EXPECT_NEAR(virtualCamera->LocalPosition().x, CreamStep::kCameraLocalX, 1e-5f);
  const Vector3 rest = pencil->GetTransform()->LocalPosition();
  EXPECT_NEAR(rest.x, CreamStep::kEntryLocalPosition.x, 1e-5f);
  EXPECT_NEAR(rest.y, CreamStep::kEntryLocalPosition.y, 1e-5f);
  EXPECT_NEAR(rest.z, CreamStep::kEntryLocalPosition.z, 1e-5f);
  EXPECT_LT(platform::QuatAngle(pencil->GetTransform()->LocalRotation(),
                                platform::EulerToQuat(CreamStep::kPencilLocalEuler)),
            0.01f);
  // The layer now rides on the head, where it was slid to.
  EXPECT_EQ(layer->GetTransform()->Parent(), face->GetTransform());
  const Vector3 world = layer->GetTransform()->Position();
  const Vector3 expected = stage->TransformPoint(CreamStep::kEntryLocalPosition);
  EXPECT_NEAR(world.x, expected.x, 1e-5f);
  EXPECT_NEAR(world.y, expected.y, 1e-5f);
  EXPECT_NEAR(world.z, expected.z, 1e-5f);

  GameAction::GameStep.Raise(GameStep::Final);
  EXPECT_FALSE(step->StepEnable);
  EXPECT_FALSE(step->TriggerCamera->Enabled());
  EXPECT_FALSE(layer->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(pencil->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(completions.empty());
}

TEST_F(CreamStepTest, PencilStrokesBuildTheLayerUntilTheSpongeTakesOverAndTheBrowShows) {
  SlowTheBrushes();
  platform::Transform* brow = face->FinalEyeBrows[0].Get();
  for (int i = 0; i < 4; ++i) brow->GetChild(i)->GetGameObject()->SetActive(false);
  Invoke();
  const std::vector<float> before = PlayPencil();
  ASSERT_TRUE(step->SwitchedToSponge());
  ASSERT_GT(before.size(), 20u);  // it took strokes, not a touch
  // The switch comes at the game's tuning, 0.9 of the way (written here, not read from the step):
  // every drag frame before it stood short of 0.9, the last one within a small step of it (so an
  // earlier or a later switch would show), and the switching frame reached it.
  constexpr float kPencilSwitch = 0.9f;
  for (float p : before) EXPECT_LT(p, kPencilSwitch);
  EXPECT_GT(before.back(), kPencilSwitch - kPencilStep);
  EXPECT_GE(layer->GetProgression(), kPencilSwitch);
  EXPECT_FALSE(pencil->Enabled());

  // The pencil leaves (0.2 s); only then does the finished brow show and the sponge come in.
  EXPECT_EQ(testing::FaceFixture::ActiveChildren(brow), 5);
  host.StepSeconds(0.1);
  EXPECT_TRUE(pencil->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(sponge->GetGameObject()->ActiveSelf());
  host.StepSeconds(0.12);
  EXPECT_EQ(testing::FaceFixture::ActiveChildren(brow), 9);
  EXPECT_FALSE(pencil->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(sponge->GetGameObject()->ActiveSelf());
  EXPECT_GT(sponge->GetTransform()->LocalPosition().x, 0.5f);
  host.StepSeconds(0.3);
  EXPECT_NEAR(sponge->GetTransform()->LocalPosition().x, CreamStep::kSpongeLocalX, 1e-5f);
  EXPECT_TRUE(completions.empty());
}

TEST_F(CreamStepTest, HoldingThePencilOnAfterTheSwitchSculptsNoMore) {
  Invoke();
  host.PointerDown(ScreenOf(pencil->GetTransform()->Position()));
  host.Step(1);
  int frame = 0;
  while (!step->SwitchedToSponge() && frame < 4000) {
    // The layer turns with the head, which follows the finger: aim at where it is now.
    const float x = 0.02f * static_cast<float>((frame % 21) - 10) / 10;
    const float y = 0.02f * static_cast<float>(((frame / 21) % 5) - 2) / 2;
    host.PointerMove(ScreenOf(Over(pencil) + Vector3(x, y, 0)));
    host.Step(1);
    ++frame;
  }
  ASSERT_TRUE(step->SwitchedToSponge());
  const float atSwitch = layer->GetProgression();
  const float leaving = pencil->GetTransform()->LocalPosition().x;
  const Vector3 from = Over(pencil);
  host.PointerMove(ScreenOf(from));
  host.StepSeconds(0.1);
  EXPECT_EQ(layer->GetProgression(), atSwitch);
  // Only the leaving tween moves it now: outward, not back under the finger.
  EXPECT_GT(pencil->GetTransform()->LocalPosition().x, leaving);
  host.PointerUp(ScreenOf(from));
  host.StepSeconds(0.5);
  EXPECT_TRUE(sponge->GetGameObject()->ActiveSelf());
}

TEST_F(CreamStepTest, SpongeWipingFadesTheOverlayAndCompletesOnceAtItsMark) {
  SlowTheBrushes();
  Invoke();
  PlayPencil();
  ASSERT_TRUE(step->SwitchedToSponge());
  host.StepSeconds(0.6);  // the sponge has come in
  face->ControlDetailAlpha(1.0f);
  std::vector<float> wiped;
  for (int pass = 0; pass < 400 && completions.empty(); ++pass) {
    Scrub(sponge, 0.02f, 0.02f, 5, [&] {
      const float p = layer->GetSubProgression();
      if (completions.empty()) wiped.push_back(p);
      EXPECT_NEAR(OverlayAlpha(), 1.0f - platform::Mathf::Clamp01(2 * p), 1e-5f) << p;
      return completions.empty();
    });
  }
  ASSERT_EQ(completions, (std::vector<GameStep>{GameStep::Final}));
  ASSERT_GE(wiped.size(), 2u);
  // The step completes at the game's tuning, 0.54 of the wiping (written here): every frame
  // before the one that completed stayed under it, the last within a small step of it.
  constexpr float kSpongeDone = 0.54f;
  for (size_t i = 0; i + 1 < wiped.size(); ++i) EXPECT_LT(wiped[i], kSpongeDone);
  EXPECT_GT(wiped[wiped.size() - 2], kSpongeDone - kSpongeStep);
  EXPECT_GE(layer->GetSubProgression(), kSpongeDone);
  EXPECT_EQ(OverlayAlpha(), 0.0f);
  // The manager announced Final at once: the layer and the tools are put away.
  EXPECT_EQ(manager->curStepIndex, 6);
  EXPECT_FALSE(step->StepEnable);
  EXPECT_FALSE(layer->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(pencil->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(sponge->GetGameObject()->ActiveSelf());
}

TEST_F(CreamStepTest, ASecondInvocationStartsOverWithThePencil) {
  Invoke();
  PlayPencil();
  host.StepSeconds(0.6);
  ASSERT_TRUE(sponge->GetGameObject()->ActiveSelf());
  GameAction::GameStep.Raise(GameStep::Final);
  GameAction::GameStep.Raise(GameStep::Cream);
  EXPECT_FALSE(step->SwitchedToSponge());
  EXPECT_TRUE(pencil->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(pencil->Enabled());
  EXPECT_FALSE(pencil->Enable);
  EXPECT_FALSE(sponge->GetGameObject()->ActiveSelf());
  // Announced again 1 s into the entry: the pencil stays locked for the new entry's full time.
  host.StepSeconds(1.0);
  GameAction::GameStep.Raise(GameStep::Cream);
  host.StepSeconds(2.5);
  EXPECT_FALSE(pencil->Enable);
  host.StepSeconds(0.5);
  EXPECT_TRUE(pencil->Enable);
}

// The layer rides on the head after its slide; a later announcement of Cream (again at once, or
// after another step) slides it to the same working spot, not to those local values on the head.
// The head stands apart from the tools' stage, as in the scene, so that the two frames differ.
TEST_F(CreamStepTest, EveryAnnouncementSlidesTheLayerToTheSameWorkingSpot) {
  fixture->root->GetTransform()->SetPosition({0.12f, -0.05f, 0.2f});
  const Vector3 spot = stage->TransformPoint(CreamStep::kEntryLocalPosition);
  for (int invocation = 0; invocation < 3; ++invocation) {
    SCOPED_TRACE(invocation);
    if (invocation == 2) GameAction::GameStep.Raise(GameStep::Final);
    Invoke();
    EXPECT_EQ(layer->GetTransform()->Parent(), face->GetTransform());
    const Vector3 world = layer->GetTransform()->Position();
    EXPECT_NEAR(world.x, spot.x, 1e-4f);
    EXPECT_NEAR(world.y, spot.y, 1e-4f);
    EXPECT_NEAR(world.z, spot.z, 1e-4f);
  }
}

TEST_F(CreamStepTest, PressesReleasesAndMissesChangeNothing) {
  Invoke();
  platform::Transform* tip = pencil->GetTransform();
  pencil->OnDrag.Raise(DragState::Press);
  pencil->OnDrag.Raise(DragState::Release);
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  const Vector3 over = tip->Position();
  tip->SetPosition(over + Vector3(0.2f, 0, 0));  // beside the layer: the cast finds nothing
  pencil->OnDrag.Raise(DragState::Drag);
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  tip->SetPosition(over);
  pencil->OnDrag.Raise(DragState::Drag);
  EXPECT_GT(layer->GetProgression(), 0.0f);
}

TEST_F(CreamStepTest, TheHeadTurnsWithTheFingerOnTheShownTool) {
  Invoke();
  ExpectTheHeadToTurnWithTheFinger(pencil->GetTransform()->Position());
}

}  // namespace
}  // namespace game
