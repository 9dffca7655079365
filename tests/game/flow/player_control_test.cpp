#include "game/flow/player_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "game/capture/velt_shot.h"
#include "game/flow/dragable_model.h"
#include "game/flow/game_action.h"
#include "game/flow/step_base.h"
#include "game/ui/ui_manager.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/host/headless_host.h"
#include "platform/math/random.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/texture2d.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "tests/game/flow/face_fixture.h"
#include "tests/platform/render/gl_test_support.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::Renderer;
using platform::Transform;
using testing::FaceFixture;

const std::vector<GameStep> kFullList = {GameStep::Start,   GameStep::GuideLine,
                                         GameStep::Culling, GameStep::Microblading,
                                         GameStep::Cream,   GameStep::Final};

std::vector<Renderer*> StrandRenderers(const Transform* root) {
  return root->GetGameObject()->GetComponentsInChildren<Renderer>(true);
}

class PlayerControlTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host{{.width = 1080, .height = 1920}};
};

// --- Dressing -------------------------------------------------------------------------------

TEST_F(PlayerControlTest, InitRoleInstancesTheLevelMaterialsAndABlankOverlay) {
  FaceFixture fx;
  Transform* stray = fx.face->CullingEyeBrows[0].Get();
  // A strand switched off when the level is dressed keeps the scene's material.
  GameObject* hiddenStrand = stray->GetChild(3)->GetGameObject();
  hiddenStrand->SetActive(false);
  const LevelData level = FaceFixture::Level(kFullList, 0.5f);
  Material* skinAsset = level.SkinMaterial.Get().Get();
  Material* hairAsset = level.HairMaterial.Get().Get();
  ASSERT_NE(skinAsset, nullptr);

  fx.face->InitRole(level);

  EXPECT_FLOAT_EQ(fx.face->eyebrowRatio, 0.5f);
  const std::vector<Material*> body = fx.bodyRenderer->GetMaterials();
  ASSERT_EQ(body.size(), 2u);
  EXPECT_NE(body[0], skinAsset);  // an instance, so the level's asset stays untouched
  EXPECT_NE(body[0], fx.sceneSkin.get());
  EXPECT_EQ(body[0]->GetShader(), skinAsset->GetShader());
  EXPECT_EQ(body[0]->MainColor(), skinAsset->MainColor());
  EXPECT_EQ(body[1], fx.secondMaterial.get());
  Material* hair = fx.hairRenderer->GetMaterial();
  EXPECT_NE(hair, hairAsset);
  EXPECT_EQ(hair->MainColor(), hairAsset->MainColor());

  platform::Texture2D* overlay = fx.face->DetailTexture.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(body[0]->GetTexture("_Detail"), overlay);
  EXPECT_EQ(overlay->Width(), 512);
  EXPECT_EQ(overlay->Height(), 512);
  for (auto [x, y] : {std::pair{0, 0}, {255, 300}, {511, 511}}) {
    EXPECT_EQ(overlay->GetPixel(x, y), Color(0, 0, 0, 0)) << x << "," << y;
  }

  Material* brow = fx.face->finalEyebrowMaterial.get();
  ASSERT_NE(brow, nullptr);
  EXPECT_NE(brow, level.EyebrowMaterial.Get().Get());
  for (const Transform* root :
       {stray, fx.face->FinalEyeBrows[0].Get(), fx.face->FinalEyeBrows[1].Get()}) {
    for (Renderer* strand : StrandRenderers(root)) {
      const Material* expected =
          strand->GetGameObject() == hiddenStrand ? fx.strandMaterial.get() : brow;
      EXPECT_EQ(strand->GetMaterial(), expected) << strand->GetGameObject()->Name();
    }
  }
  EXPECT_TRUE(stray->GetGameObject()->ActiveSelf());
}

TEST_F(PlayerControlTest, ALevelWithoutCullingHidesTheStrayHairs) {
  FaceFixture fx;
  fx.face->InitRole(
      FaceFixture::Level({GameStep::Start, GameStep::Microblading, GameStep::Final}, 0.0f));
  for (const auto& root : fx.face->CullingEyeBrows)
    EXPECT_FALSE(root->GetGameObject()->ActiveSelf());
  for (const auto& root : fx.face->FinalEyeBrows) EXPECT_TRUE(root->GetGameObject()->ActiveSelf());
}

TEST_F(PlayerControlTest, AMissingLevelMaterialIsReportedAndTheSceneMaterialStays) {
  FaceFixture fx;
  LevelData level = FaceFixture::Level(kFullList, 0.0f);
  level.SkinMaterial = ResourceRef<Material>("");
  platform::LogCapture log;
  fx.face->InitRole(level);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "PlayerControl->InitRole: skin material"));
  EXPECT_EQ(fx.bodyRenderer->GetMaterial(), fx.sceneSkin.get());
  EXPECT_EQ(fx.sceneSkin->GetTexture("_Detail"), fx.face->DetailTexture.get());
}

// --- Brow thinning --------------------------------------------------------------------------

TEST_F(PlayerControlTest, ThinningHidesTheRoundedShareOfDistinctStrands) {
  const struct {
    int strands;
    float ratio;
    int hidden;
  } cases[] = {
      {9, 0.0f, 0},  {9, 0.5f, 4},  // 4.5 goes to the even neighbour
      {7, 0.5f, 4},                 // 3.5 goes to the even neighbour
      {9, 1.0f, 9},  {20, 0.3f, 6},
      {9, 0.05f, 0}, {9, 1.5f, 9},  // a ratio past 1 hides every strand and stops
  };
  for (const auto& c : cases) {
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < c.strands; ++i) GameObject::Create("strand", root->GetTransform());
    platform::Random::InitState(static_cast<uint32_t>(c.strands * 100 + c.hidden));
    PlayerControl::ShowRatioChildren(root->GetTransform(), c.ratio);
    EXPECT_EQ(c.strands - FaceFixture::ActiveChildren(root->GetTransform()), c.hidden)
        << c.strands << " strands at " << c.ratio;
    PlayerControl::ShowAllChildren(root->GetTransform());
    EXPECT_EQ(FaceFixture::ActiveChildren(root->GetTransform()), c.strands);
  }
}

TEST_F(PlayerControlTest, TheStartAnnouncementThinsEveryFinalBrowAndTurnsTheColliderOff) {
  FaceFixture fx(10);
  fx.face->InitRole(FaceFixture::Level(kFullList, 0.6f));
  fx.collider->SetEnabled(true);
  GameAction::GameStep.Raise(GameStep::Start);
  for (const auto& root : fx.face->FinalEyeBrows) {
    EXPECT_EQ(FaceFixture::ActiveChildren(root.Get()), 4) << root->GetGameObject()->Name();
  }
  EXPECT_EQ(FaceFixture::ActiveChildren(fx.face->CullingEyeBrows[0].Get()), 20);
  EXPECT_FALSE(fx.collider->Enabled());
}

// --- Collider -------------------------------------------------------------------------------

TEST_F(PlayerControlTest, TouchedStepsRebakeTheColliderToTheDeformedBody) {
  FaceFixture fx;
  fx.face->InitRole(FaceFixture::Level(kFullList, 0.0f));
  fx.face->ReBakeCollider();  // as the scene does while it loads
  const struct {
    GameStep step;
    bool enabled;
  } cases[] = {{GameStep::Start, false}, {GameStep::GuideLine, false},   {GameStep::Culling, true},
               {GameStep::Final, false}, {GameStep::Microblading, true}, {GameStep::Cream, true}};
  float pain = 0.0f;
  for (const auto& c : cases) {
    pain += 20.0f;
    fx.bodyRenderer->SetBlendShapeWeight(fx.bodyMesh->GetBlendShapeIndex("pain"), pain);
    platform::Mesh* before = fx.collider->SharedMesh();
    GameAction::GameStep.Raise(c.step);
    // Off while the rebake runs, in the frames after the announcement.
    EXPECT_FALSE(fx.collider->Enabled()) << ToText(c.step);
    EXPECT_EQ(fx.face->ColliderRebakePending(), c.enabled) << ToText(c.step);
    host.Step(1);
    EXPECT_FALSE(fx.collider->Enabled()) << ToText(c.step);
    host.Step(1);
    EXPECT_FALSE(fx.face->ColliderRebakePending()) << ToText(c.step);
    EXPECT_EQ(fx.collider->Enabled(), c.enabled) << ToText(c.step);
    if (!c.enabled) {
      EXPECT_EQ(fx.collider->SharedMesh(), before) << ToText(c.step);
      continue;
    }
    platform::Mesh* baked = fx.collider->SharedMesh();
    ASSERT_NE(baked, nullptr);
    EXPECT_NE(baked, fx.bodyMesh.get());
    // The shape moves every vertex by -0.01 z at weight 100.
    EXPECT_NEAR(baked->Vertices()[0].z, fx.bodyMesh->Vertices()[0].z - 0.01f * pain / 100.0f, 1e-6f)
        << ToText(c.step);
    EXPECT_EQ(fx.collider->BuildCount(), 1) << ToText(c.step);
  }
  // A step that leaves the collider off, announced before a pending rebake is done, keeps it
  // off.
  GameAction::GameStep.Raise(GameStep::Culling);
  host.Step(1);
  GameAction::GameStep.Raise(GameStep::Final);
  host.Step(2);
  EXPECT_FALSE(fx.collider->Enabled());
  EXPECT_FALSE(fx.face->ColliderRebakePending());
}

TEST_F(PlayerControlTest, AToolStepBakesAFaceNeverBakedBeforeWhole) {
  FaceFixture fx;
  fx.face->InitRole(FaceFixture::Level(kFullList, 0.0f));
  GameAction::GameStep.Raise(GameStep::Cream);
  host.Step(2);
  EXPECT_TRUE(fx.collider->Enabled());
  EXPECT_EQ(fx.collider->BuildCount(), 1);
  ASSERT_NE(fx.collider->SharedMesh(), nullptr);
  EXPECT_NE(fx.collider->SharedMesh(), fx.bodyMesh.get());
}

// --- Expressions ----------------------------------------------------------------------------

TEST_F(PlayerControlTest, ExpressionsPlayThroughTheAnimatorOnTheBodysBlendShapes) {
  FaceFixture fx;
  host.Step();
  EXPECT_TRUE(fx.face->IsPlaying("eye_open"));
  for (const char* state : {"pain", "angry", "happy", "eye_close"}) {
    fx.face->Play(state);
    host.Step();
    EXPECT_TRUE(fx.face->IsPlaying(state)) << state;
    EXPECT_FLOAT_EQ(fx.Weight(state), 100.0f) << state;
  }
  // Playing the current state again starts it over.
  fx.face->Play("pain");
  host.StepSeconds(0.3);
  fx.face->Play("pain");
  EXPECT_NEAR(fx.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
  // Once played, an expression returns to open eyes.
  host.StepSeconds(FaceFixture::kExpressionSeconds + 0.05);
  EXPECT_TRUE(fx.face->IsPlaying("eye_open"));
  EXPECT_FALSE(fx.face->IsPlaying("pain"));
  EXPECT_FLOAT_EQ(fx.Weight("pain"), 0.0f);
}

TEST_F(PlayerControlTest, WithoutAnAnimatorExpressionsDoNothing) {
  FaceFixture fx(9, 20, /*withAnimator=*/false);
  platform::LogCapture log;
  fx.face->Play("pain");
  host.Step();
  EXPECT_FALSE(fx.face->IsPlaying("pain"));
  EXPECT_FLOAT_EQ(fx.Weight("pain"), 0.0f);
  EXPECT_EQ(log.Entries().size(), 0u);
}

// --- Final brow -----------------------------------------------------------------------------

TEST_F(PlayerControlTest, TheFinalBrowReplacesThePaintedStrokes) {
  FaceFixture fx(9);
  std::vector<platform::PaintableTexture*> paints;
  for (const char* slot : {"_Detail01", "_Normal01"}) {
    auto* paint = fx.bodyRenderer->GetGameObject()->AddComponent<platform::PaintableTexture>();
    paint->Slot = slot;
    paint->Width = paint->Height = 16;
    paints.push_back(paint);
  }
  fx.face->InitRole(FaceFixture::Level(kFullList, 1.0f));
  GameAction::GameStep.Raise(GameStep::Start);
  ASSERT_EQ(FaceFixture::ActiveChildren(fx.face->FinalEyeBrows[0].Get()), 0);
  Material* body = fx.bodyRenderer->GetMaterial();
  // The strokes were painted into the instanced skin's layers.
  for (platform::PaintableTexture* paint : paints) {
    EXPECT_TRUE(paint->Stamp({0.5f, 0.5f}, platform::Brush{}));
    ASSERT_EQ(body->GetTexture(paint->Slot), paint->GetTexture()) << paint->Slot;
  }

  fx.face->ShowFinalEyebrow();  // no colour chosen yet: transparent black

  Material* brow = fx.face->finalEyebrowMaterial.get();
  EXPECT_EQ(brow->MainColor(), Color(0, 0, 0, 0));
  EXPECT_EQ(brow->GetColor("_SColor"), Color(0, 0, 0, 0));
  for (const auto& root : fx.face->FinalEyeBrows)
    EXPECT_EQ(FaceFixture::ActiveChildren(root.Get()), 9);
  for (platform::PaintableTexture* paint : paints) {
    EXPECT_FALSE(paint->Enabled());
    EXPECT_FALSE(paint->Stamp({0.5f, 0.5f}, platform::Brush{}));
  }
  EXPECT_EQ(body->GetTexture("_Detail01"), nullptr);
  EXPECT_EQ(body->GetTexture("_Normal01"), nullptr);
  EXPECT_EQ(body->GetTexture("_Detail"), fx.face->DetailTexture.get());

  fx.face->FinalColor = Color(0.5f, 0.2f, 0.1f, 1);
  fx.face->ShowFinalEyebrow();
  EXPECT_EQ(brow->GetColor("_SColor"), Color(0.5f, 0.2f, 0.1f, 1));
  EXPECT_EQ(StrandRenderers(fx.face->FinalEyeBrows[1].Get())[0]->GetMaterial(), brow);
  // The layers are not shown again: they go, with their textures, at the end of the frame.
  host.Step(1);
  EXPECT_TRUE(
      fx.bodyRenderer->GetGameObject()->GetComponents<platform::PaintableTexture>().empty());
  EXPECT_EQ(body->GetTexture("_Detail01"), nullptr);
}

// --- Head turn ------------------------------------------------------------------------------

struct HeldTool {
  bool InDrag = false;
};

TEST(PlayerControlYawTest, TheTargetYawFollowsThePointerWhileTheToolIsHeld) {
  const struct {
    bool held;
    float pointerX;
    float yaw;
  } cases[] = {{false, 900, 180}, {true, 0, 180},    {true, 540, 183.6f}, {true, 900, 186},
               {true, 1080, 186}, {true, 2000, 186}, {true, -50, 180}};
  for (const auto& c : cases) {
    EXPECT_NEAR(PlayerControl::TargetYaw(c.held, 6.0f, c.pointerX, 1080.0f), c.yaw, 1e-4f)
        << c.held << " at " << c.pointerX;
  }
}

// A step whose per-frame work turns the head while it is the announced step, as the culling,
// microblading and cream steps do with their tool.
class TurningStep : public StepBase {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  GameStep Step() const override { return GameStep::Culling; }
  platform::Handle<DragableModel> tool;

 protected:
  void Update() override {
    if (StepEnable) PlayerControl::Instance()->DoRotate(tool.Get(), 6.0f);
  }
};

float Yaw(const Transform* head) {
  return platform::QuatToEuler(head->LocalRotation()).y;
}

TEST_F(PlayerControlTest, TheHeadEasesTowardTheFingerWhileItsStepIsOn) {
  FaceFixture fx;
  GameObject* head = GameObject::Create("Head", fx.root->GetTransform());
  head->GetTransform()->SetLocalRotation(platform::EulerToQuat({0, 180, 0}));
  fx.face->m_Head = head->GetTransform();
  // A main camera 10 units behind a unit box tool at the origin: the tool sits mid-screen.
  GameObject* eye = GameObject::Create("Main Camera");
  eye->GetTransform()->SetPosition({0, 0, -10});
  eye->AddComponent<platform::Camera>()->SetMainTagged(true);
  GameObject::Create("UIManager")->AddComponent<UIManager>();
  GameObject* razor = GameObject::Create("razor");
  razor->AddComponent<platform::BoxCollider>();
  auto* step = GameObject::Create("cull")->AddComponent<TurningStep>();
  step->tool = razor->AddComponent<DragableModel>();
  host.Step();

  // Held while its step is not on: the head does not move.
  host.PointerDown({540, 960});
  host.Step();
  ASSERT_TRUE(step->tool->InDrag);
  host.PointerMove({1000, 960});
  host.Step(5);
  EXPECT_NEAR(Yaw(head->GetTransform()), 180.0f, 1e-3f);

  GameAction::GameStep.Raise(GameStep::Culling);
  host.Step();
  // A tenth of the way from 180 to 186 per frame (the pointer is past five sixths).
  EXPECT_NEAR(Yaw(head->GetTransform()), 180.6f, 1e-2f);
  host.Step(100);
  EXPECT_NEAR(Yaw(head->GetTransform()), 186.0f, 1e-2f);
  // Half way across the screen the head aims at 180 + 6 x 0.6.
  host.PointerMove({540, 960});
  host.Step(100);
  EXPECT_NEAR(Yaw(head->GetTransform()), 183.6f, 1e-2f);

  // Released, it eases back by a tenth of the remaining angle per frame.
  host.PointerUp({540, 960});
  host.Step();
  ASSERT_FALSE(step->tool->InDrag);
  EXPECT_NEAR(Yaw(head->GetTransform()), 183.24f, 1e-2f);
  host.Step(100);
  EXPECT_NEAR(Yaw(head->GetTransform()), 180.0f, 1e-2f);

  // Over, the step no longer turns the head, held or not.
  GameAction::GameStep.Raise(GameStep::Cream);
  host.PointerDown({540, 960});
  host.Step();
  host.PointerMove({1000, 960});
  host.Step(10);
  EXPECT_TRUE(step->tool->InDrag);
  EXPECT_NEAR(Yaw(head->GetTransform()), 180.0f, 1e-2f);
}

TEST_F(PlayerControlTest, WithoutAHeadTheFaceModelTurnsItsOwnObject) {
  FaceFixture fx;
  fx.root->GetTransform()->SetLocalRotation(platform::EulerToQuat({0, 180, 0}));
  host.PointerDown({1080, 100});
  host.Step();
  HeldTool tool{true};
  for (int i = 0; i < 200; ++i) fx.face->DoRotate(&tool, 6.0f);
  EXPECT_NEAR(Yaw(fx.root->GetTransform()), 186.0f, 1e-2f);
  fx.face->DoRotate(static_cast<const HeldTool*>(nullptr), 6.0f);
  EXPECT_NEAR(Yaw(fx.root->GetTransform()), 185.4f, 1e-2f);
}

// --- Registration ---------------------------------------------------------------------------

TEST_F(PlayerControlTest, TheFirstFaceModelRegistersAndDiesWithItsOverlay) {
  FaceFixture fx;
  fx.face->InitRole(FaceFixture::Level(kFullList, 0.0f));
  EXPECT_EQ(PlayerControl::Instance(), fx.face);
  GameObject* other = GameObject::Create("other face");
  other->AddComponent<PlayerControl>();
  host.Step();
  EXPECT_EQ(other->GetComponent<PlayerControl>(), nullptr);
  EXPECT_EQ(PlayerControl::Instance(), fx.face);

  platform::Handle<platform::Texture2D> overlay(fx.face->DetailTexture.get());
  platform::Destroy(fx.root);
  host.Step();
  EXPECT_FALSE(overlay);
  EXPECT_EQ(PlayerControl::Instance(), nullptr);
  EXPECT_FALSE(GameAction::GameStep.HasHandlers());
}

TEST_F(PlayerControlTest, AHeadMadeFromATemplateDressesItsOwnCopy) {
  platform::Template head("head");
  FaceFixture fx(9, 20, true, head.Root()->GetTransform());
  EXPECT_EQ(PlayerControl::Instance(), nullptr);  // templates never wake

  GameObject* copy = platform::Instantiate(&head);
  ASSERT_NE(copy, nullptr);
  PlayerControl* face = PlayerControl::Instance();
  ASSERT_NE(face, nullptr);
  EXPECT_NE(face, fx.face);
  Transform* copyRoot = face->GetTransform();
  ASSERT_EQ(face->FinalEyeBrows.size(), 2u);
  EXPECT_EQ(face->FinalEyeBrows[0]->Parent(), copyRoot);
  EXPECT_EQ(face->CullingEyeBrows[0]->Parent(), copyRoot);
  EXPECT_EQ(face->m_Body->GetTransform()->Parent(), copyRoot);
  EXPECT_EQ(face->BodyCollider->GetGameObject(), face->m_Body->GetGameObject());
  EXPECT_EQ(face->Anim->GetGameObject(), face->GetGameObject());

  face->InitRole(FaceFixture::Level({GameStep::Start, GameStep::Final}, 1.0f));
  GameAction::GameStep.Raise(GameStep::Start);
  EXPECT_EQ(FaceFixture::ActiveChildren(face->FinalEyeBrows[0].Get()), 0);
  EXPECT_FALSE(face->CullingEyeBrows[0]->GetGameObject()->ActiveSelf());
  // The template stays as it was made.
  EXPECT_EQ(FaceFixture::ActiveChildren(fx.face->FinalEyeBrows[0].Get()), 9);
  EXPECT_TRUE(fx.face->CullingEyeBrows[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(fx.bodyRenderer->GetMaterial(), fx.sceneSkin.get());
  host.Step();
  EXPECT_TRUE(face->IsPlaying("eye_open"));
}

// --- Photos ---------------------------------------------------------------------------------

TEST(PlayerControlPhotoTest, ThePhotoIsACentredPortraitCrop) {
  const struct {
    int width, height;
    platform::Rect rect;
  } cases[] = {{1080, 1920, {0, 258, 1080, 1404}},
               {1000, 1000, {115, 0, 770, 1000}},
               {1080, 1404, {0, 0, 1080, 1404}},
               {1920, 1080, {(1920 - 831.6f) * 0.5f, 0, 831.6f, 1080}}};
  for (const auto& c : cases) {
    const platform::Rect r = PlayerControl::PhotoRect(c.width, c.height);
    EXPECT_NEAR(r.x, c.rect.x, 1e-3f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.y, c.rect.y, 1e-3f) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(r.width, c.rect.width) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(r.height, c.rect.height) << c.width << "x" << c.height;
  }
}

// The photo camera frames the whole head with its hair on every screen shape: seen through a
// perspective of the screen's aspect from where it stands, the frame's corners fall inside the
// photo's crop, and the frame fills the crop in one direction (no closer would hold it).
TEST(PlayerControlPhotoTest, ThePhotoCameraHoldsTheHeadFromCrownToChinOnEveryScreen) {
  const platform::Vector3 head(0, -0.01f, 0.46f);
  const int sizes[][2] = {{1080, 1920}, {540, 1170}, {1125, 2436}, {960, 540}, {1000, 1000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    const float w = static_cast<float>(size[0]), h = static_cast<float>(size[1]);
    const platform::Vector3 eye = PlayerControl::PhotoCameraPosition(head, size[0], size[1], 37);
    EXPECT_LT(eye.z, head.z - 0.1f);
    const glm::mat4 projection = glm::perspective(glm::radians(37.0f), w / h, 0.01f, 5.0f);
    const platform::Rect crop = PlayerControl::PhotoRect(size[0], size[1]);
    float widest = 0, tallest = 0;
    for (const float sx : {-0.5f, 0.5f}) {
      for (const float sy : {-0.5f, 0.5f}) {
        // The corner relative to the camera, which looks along +z (a view space looking down -z).
        const platform::Vector3 corner(
            head.x + sx * PlayerControl::kPhotoFrameWidth,
            head.y + PlayerControl::kPhotoFrameLift + sy * PlayerControl::kPhotoFrameHeight,
            head.z - 0.04f);
        const platform::Vector3 v = corner - eye;
        const glm::vec4 clip = projection * glm::vec4(-v.x, v.y, -v.z, 1);
        const float px = (clip.x / clip.w * 0.5f + 0.5f) * w;
        const float py = (clip.y / clip.w * 0.5f + 0.5f) * h;
        EXPECT_GE(px, crop.x - 0.5f);
        EXPECT_LE(px, crop.x + crop.width + 0.5f);
        EXPECT_GE(py, crop.y - 0.5f);
        EXPECT_LE(py, crop.y + crop.height + 0.5f);
        widest = std::max(widest, std::abs(px - w * 0.5f) * 2 / crop.width);
        tallest = std::max(tallest, std::abs(py - h * 0.5f) * 2 / crop.height);
      }
    }
    EXPECT_GT(std::max(widest, tallest), 0.99f);
  }
}

class PlayerControlCaptureTest : public platform::testing::GlTest {
 protected:
  platform::HeadlessHost host{{.width = 200, .height = 400}};
};

TEST_F(PlayerControlCaptureTest, TheBeforePhotoIsTakenAFifthOfASecondAfterStart) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetMainTagged(true);
  camera->SetBackgroundColor(Color(0, 0, 1, 1));
  FaceFixture fx(10);
  fx.face->InitRole(FaceFixture::Level(kFullList, 0.5f));
  GameAction::GameStep.Raise(GameStep::Start);
  host.StepSeconds(0.15);
  EXPECT_EQ(fx.face->StartTexture, nullptr);
  // Taken at 0.2 s, drawn a part a frame and read in the frame after the last part.
  host.StepSeconds(0.1 + VeltShot::kPhotoParts / 60.0);
  ASSERT_NE(fx.face->StartTexture, nullptr);
  EXPECT_EQ(fx.face->StartTexture->Width(), 200);
  EXPECT_EQ(fx.face->StartTexture->Height(), 260);
  EXPECT_EQ(fx.face->StartTexture->GetPixel32(2, 2), platform::Color32(0, 0, 255, 255));
  // The thinning happened before the photo and is not undone by it.
  EXPECT_EQ(FaceFixture::ActiveChildren(fx.face->FinalEyeBrows[0].Get()), 5);

  // The final step's "after" photo replaces its texture the same way.
  fx.face->TakePhoto(fx.face->EndTexture);
  ASSERT_NE(fx.face->EndTexture, nullptr);
  EXPECT_EQ(fx.face->EndTexture->Height(), 260);
}

// The "before" photo waits 0.2 s on a delayed call: a face model destroyed meanwhile (the scene
// reloaded) takes it along, so no photo is taken of, or written into, a dead face model.
TEST_F(PlayerControlCaptureTest, ThePendingPhotoDiesWithTheFaceModel) {
  FaceFixture fx;
  fx.face->InitRole(FaceFixture::Level(kFullList, 0.0f));
  platform::TweenManager& tweens = platform::Engine::Current()->Tweens();
  const int idle = tweens.ActiveCount();
  GameAction::GameStep.Raise(GameStep::Start);
  ASSERT_EQ(tweens.ActiveCount(), idle + 1) << "the photo waits on one delayed call";
  platform::LogCapture log;
  platform::Destroy(fx.root);
  host.Step(2);  // destroyed at the end of the first frame, its call dropped in the next
  EXPECT_EQ(tweens.ActiveCount(), 0) << "a call is still pending for the dead face model";
  // Without a camera a photo would report one: none is taken.
  host.StepSeconds(0.5);
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_EQ(PlayerControl::Instance(), nullptr);
}

}  // namespace
}  // namespace game
