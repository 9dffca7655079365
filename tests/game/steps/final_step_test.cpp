// The final step on the headless host: the eyes open with the make-up shown, the customer reacts,
// the "after" photo is taken and the result popup shows both photos at the reveal's timings; the
// popup's next button, pressed through pointer input, stores the next level and reloads the game
// scene.
#include "game/steps/final_step.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "game/capture/velt_shot.h"
#include "game/flow/game_action.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/ui/common_button.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/flow/face_fixture.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;

constexpr float kFrame = 0.01f;

// The game scene in small: a camera on the face model, the final step, and the result popup with
// its two photo frames and next button on an overlay canvas. Each build is one level; the
// fixtures of earlier builds are kept so their meshes outlive the objects that draw them.
struct FinalScene {
  bool isWin = true;
  std::vector<std::unique_ptr<testing::FaceFixture>> fixtures;
  PlayerControl* face = nullptr;
  FinalStep* step = nullptr;
  GameObject* popup = nullptr;
  platform::RawImage* before = nullptr;
  platform::RawImage* after = nullptr;
  CommonButton* next = nullptr;
  int builds = 0;

  void Build() {
    ++builds;
    GameObject* eye = GameObject::Create("camera");
    eye->GetTransform()->SetPosition({0, 0, -0.5f});
    eye->AddComponent<platform::Camera>()->SetMainTagged(true);
    fixtures.push_back(std::make_unique<testing::FaceFixture>());
    face = fixtures.back()->face;

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<platform::Canvas>();
    popup = GameObject::CreateUI("result popup", canvas->GetTransform());
    before = Frame("before", {-120.0f, 100.0f});
    after = Frame("after", {120.0f, 100.0f});
    GameObject* button = GameObject::CreateUI("next", popup->GetTransform());
    platform::GetRectTransform(button)->SetSizeDelta({160.0f, 80.0f});
    platform::GetRectTransform(button)->SetAnchoredPosition({0.0f, -200.0f});
    button->AddComponent<platform::Image>();
    next = button->AddComponent<CommonButton>();
    next->m_commonSound = "sounds/tap";

    // Placed inactive so its fields are set before it wakes, as a scene build's batch does.
    GameObject* stepObject = GameObject::Create("final step");
    stepObject->SetActive(false);
    step = stepObject->AddComponent<FinalStep>();
    step->m_resultPopup = popup;
    step->m_beforeImage = before;
    step->m_afterImage = after;
    step->IsWin = isWin;
    step->pNextButton = next;
    stepObject->SetActive(true);
  }

  platform::RawImage* Frame(const char* name, Vector2 at) {
    GameObject* frame = GameObject::CreateUI(name, popup->GetTransform());
    platform::GetRectTransform(frame)->SetSizeDelta({200.0f, 260.0f});
    platform::GetRectTransform(frame)->SetAnchoredPosition(at);
    return frame->AddComponent<platform::RawImage>();
  }
};

class FinalStepTest : public platform::testing::GlTest {
 protected:
  FinalStepTest() {
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
  }
  ~FinalStepTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  void Load(bool isWin) {
    scene.isWin = isWin;
    host.Engine().Scenes().Register(FinalStep::kGameScene, [this] { scene.Build(); });
    ASSERT_TRUE(host.LoadScene(FinalStep::kGameScene));
    host.Step(1);
  }

  // Announces the level's start (the "before" photo follows 0.2 s later), then Final.
  void PlayToFinal() {
    GameAction::GameStep.Raise(GameStep::Start);
    host.StepSeconds(0.3);
    ASSERT_NE(scene.face->StartTexture, nullptr);
    announcedAt = platform::Time::ScaledTime();
    GameAction::GameStep.Raise(GameStep::Final);
  }

  // Steps frame by frame until `done` holds; the seconds since the Final announcement then.
  double SecondsUntil(const std::function<bool()>& done) {
    EXPECT_TRUE(host.StepUntil(done, 400));
    return platform::Time::ScaledTime() - announcedAt;
  }

  static Vector2 ScreenOfUI(const platform::Component* ui) {
    const platform::Vector3 p = ui->GetTransform()->Position();
    return {p.x, p.y};
  }

  platform::testing::TempFolder folder;
  platform::HeadlessHost host{{.width = 540, .height = 960, .timeStep = kFrame}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  FinalScene scene;
  double announcedAt = 0.0;
};

TEST_F(FinalStepTest, TheRevealFollowsItsTimingsForEitherReaction) {
  struct Case {
    bool isWin;
    const char* reaction;
    double photoAt;
    double popupAt;
  };
  for (const Case& c : {Case{true, "happy", 1.05, 2.05}, Case{false, "angry", 1.25, 2.25}}) {
    SCOPED_TRACE(c.reaction);
    Load(c.isWin);
    PlayToFinal();
    PlayerControl* face = scene.face;
    // The eyes open at once, with the make-up layer shown.
    EXPECT_TRUE(face->IsPlaying("eye_open"));
    EXPECT_FLOAT_EQ(face->m_Body->GetMaterial()->GetFloat("_MainTex2Alpha"), 1.0f);
    EXPECT_FALSE(scene.popup->ActiveSelf());

    EXPECT_NEAR(
        SecondsUntil([face] { return face->IsPlaying("happy") || face->IsPlaying("angry"); }), 0.25,
        kFrame * 1.5);
    EXPECT_TRUE(face->IsPlaying(c.reaction));
    // Taken at photoAt less a frame, drawn a part a frame and read in the frame after the last.
    EXPECT_NEAR(SecondsUntil([face] { return face->EndTexture != nullptr; }),
                c.photoAt + (VeltShot::kPhotoParts - 1) * kFrame, kFrame * 1.5);
    EXPECT_FALSE(scene.popup->ActiveSelf());
    EXPECT_NEAR(SecondsUntil([this] { return scene.popup->ActiveSelf(); }), c.popupAt,
                kFrame * 1.5);
    EXPECT_EQ(scene.before->GetTexture(), face->StartTexture.get());
    EXPECT_EQ(scene.after->GetTexture(), face->EndTexture.get());
    EXPECT_NE(scene.before->GetTexture(), scene.after->GetTexture());
  }
}

TEST_F(FinalStepTest, OtherAnnouncementsHideThePopup) {
  Load(true);
  scene.popup->SetActive(true);
  GameAction::GameStep.Raise(GameStep::Start);  // the level's start hides it
  EXPECT_FALSE(scene.popup->ActiveSelf());
  host.StepSeconds(0.3);
  GameAction::GameStep.Raise(GameStep::Final);
  host.StepSeconds(2.2);
  ASSERT_TRUE(scene.popup->ActiveSelf());
  GameAction::GameStep.Raise(GameStep::Cream);
  EXPECT_FALSE(scene.popup->ActiveSelf());
  EXPECT_FALSE(scene.step->StepEnable);

  // A reveal cut short by another announcement opens nothing and takes no photo.
  scene.face->EndTexture.reset();
  GameAction::GameStep.Raise(GameStep::Final);
  host.StepSeconds(0.5);
  GameAction::GameStep.Raise(GameStep::Cream);
  host.StepSeconds(2.5);
  EXPECT_FALSE(scene.popup->ActiveSelf());
  EXPECT_EQ(scene.face->EndTexture, nullptr);
}

TEST_F(FinalStepTest, ARepeatedAnnouncementStartsTheRevealOver) {
  Load(false);
  PlayToFinal();
  host.StepSeconds(1.0);
  announcedAt = platform::Time::ScaledTime();
  GameAction::GameStep.Raise(GameStep::Final);
  EXPECT_NEAR(SecondsUntil([this] { return scene.popup->ActiveSelf(); }), 2.25, kFrame * 1.5);
}

TEST_F(FinalStepTest, TheNextButtonStoresTheNextLevelAndReloadsTheGameScene) {
  Load(true);
  LevelManager::SetLevel(4);
  const int loads = host.Engine().Scenes().LoadCount();
  PlayToFinal();
  host.StepSeconds(2.1);
  ASSERT_TRUE(scene.popup->ActiveSelf());

  const Vector2 at = ScreenOfUI(scene.next);
  FinalStep* oldStep = scene.step;
  platform::Handle<FinalStep> oldHandle(oldStep);
  host.PointerDown(at);
  host.Step(1);
  host.PointerUp(at);
  host.Step(1);
  EXPECT_EQ(LevelManager::Level(), 5);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(LevelManager::LevelKey), 5);
  EXPECT_EQ(host.Engine().Scenes().LoadCount(), loads + 1);
  EXPECT_EQ(host.Engine().Scenes().ActiveSceneName(), "mainGame");
  EXPECT_FALSE(oldHandle);  // the old level went with its scene
  EXPECT_EQ(scene.builds, 2);
  EXPECT_NE(scene.step, oldStep);

  // The new level's button raises the stored number by exactly one more.
  PlayToFinal();
  host.StepSeconds(2.1);
  host.PointerDown(ScreenOfUI(scene.next));
  host.Step(1);
  host.PointerUp(ScreenOfUI(scene.next));
  host.Step(1);
  EXPECT_EQ(LevelManager::Level(), 6);
}

// The largest level stays the largest: the press still reloads the scene, the stored number
// does not wrap round to a negative one, and the warning says why it stayed.
TEST_F(FinalStepTest, AtTheLargestLevelTheNextButtonKeepsItAndReloads) {
  Load(true);
  LevelManager::SetLevel(std::numeric_limits<int32_t>::max());
  const int loads = host.Engine().Scenes().LoadCount();
  PlayToFinal();
  host.StepSeconds(2.1);
  ASSERT_TRUE(scene.popup->ActiveSelf());
  platform::LogCapture log;
  const Vector2 at = ScreenOfUI(scene.next);
  host.PointerDown(at);
  host.Step(1);
  host.PointerUp(at);
  host.Step(1);
  EXPECT_EQ(host.Engine().Scenes().LoadCount(), loads + 1);
  EXPECT_EQ(LevelManager::Level(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(platform::PlayerPrefs::GetInt(LevelManager::LevelKey),
            std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "LevelManager->NextLevel: level [2147483647] is the LAST one; it "
                           "stays [2147483647]"));
}

}  // namespace
}  // namespace game
