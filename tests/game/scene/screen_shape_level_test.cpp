// Whole levels of "mainGame" on screens of every shape, played by the built-in player through
// pointer input alone, on small screens of the shapes of 960x540, 1080x1080, 1080x1920 and
// 1125x2436 (the smallest sizes the game accepts keep them affordable). While a level runs, the
// tests watch what a player would see: no HUD element cut by the screen's edge, and once the
// camera has settled in a step the worked brow on the screen and clear of every panel that shows.
// One test turns the screen from portrait to landscape and back in the middle of steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/scene/auto_player.h"
#include "game/scene/camera_framing.h"
#include "game/scene/host_pointer.h"
#include "game/scene/hud_layout.h"
#include "game/scene/main_game_scene.h"
#include "game/steps/final_step.h"
#include "game/ui/screen_fit.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::Rect;

// A level takes about 2,000 frames; the player gives up on a step after 60 s.
constexpr int kLevelFrames = 60 * 60 * 6;
constexpr int kReloadFrames = 60 * 5;
// Drawing dominates the cost: every fourth frame is drawn (each step's scene is still drawn all
// through it, so a GL error shows), and the checks run on every eighth.
constexpr int kDrawEvery = 4;
constexpr int kCheckEvery = 8;
// Pixels of slack for the edge of a rect that lies on the screen's edge.
constexpr float kSlack = 1.0f;

template <class T>
T* FindInScene() {
  platform::World* world = platform::World::Current();
  if (world == nullptr) return nullptr;
  for (const auto& object : world->Scene().Objects()) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

// Whether the element or one of its parents is being moved or scaled by a tween (a panel sliding
// away, the popup's overshooting scale-in): a layout is judged at rest.
bool Animating(const platform::Transform* transform) {
  for (; transform != nullptr; transform = transform->Parent()) {
    if (platform::Tweens::IsTweening(transform) ||
        platform::Tweens::IsTweening(transform->GetGameObject())) {
      return true;
    }
  }
  return false;
}

struct Size {
  int width;
  int height;
  const char* shape;
};

std::string Name(const Size& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

class ScreenShapeLevelTest : public platform::testing::GlTest {
 protected:
  void Start(Size size) {
    size_ = size;
    folder_ = std::make_unique<platform::testing::TempFolder>();
    platform::App::SetDataRoot(folder_->Path());
    platform::PlayerPrefs::Reopen();
    ASSERT_TRUE(
        platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, size.width, size.height))
        << "no offscreen context";
    host_ = std::make_unique<platform::HeadlessHost>(
        platform::HostSettings{.width = size.width, .height = size.height});
    host_->Engine().AddPhaseHook(platform::FramePhase::Render, [this] {
      if (frame_ % kDrawEvery == 0) platform::RenderPipeline::RenderFrame();
    });
    MainGameScene::Register(host_->Engine().Scenes());
    pointer_ = std::make_unique<HostPointer>(*host_);
    player_ = std::make_unique<AutoPlayer>(*pointer_, 3);
    subscription_ = GameAction::GameStep.Subscribe([this](GameStep step) {
      step_ = step;
      steps_.push_back(step);
      stepFrame_ = frame_;
    });
    LevelManager::SetLevel(1);
    ASSERT_TRUE(host_->LoadScene(MainGameScene::kName));
  }

  void TearDown() override {
    if (subscription_ != 0) GameAction::GameStep.Unsubscribe(subscription_);
    player_.reset();
    host_.reset();
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
    GlTest::TearDown();
  }

  void Resize(int width, int height) {
    size_.width = width;
    size_.height = height;
    host_->SetScreenSize(width, height);
  }

  // Steps the player frame by frame until `done`, checking the screen on every kCheckEvery-th
  // frame (and on the frame after each resize, through `checkNext`).
  bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (beforeFrame) beforeFrame();
      player_->Tick();
      const int loads = host_->Engine().Scenes().LoadCount();
      host_->Step(1);
      ++frame_;
      // A scene loaded at the end of the frame has not run a frame yet: nothing of it was drawn.
      const bool fresh = host_->Engine().Scenes().LoadCount() != loads;
      if (!fresh && (frame_ % kCheckEvery == 0 || checkNext_)) {
        checkNext_ = false;
        CheckScreen();
      }
      if (done()) return true;
      if (player_->Stuck()) return false;
    }
    return false;
  }

  // Plays level 1 to its result and presses next; true once the next level has been loaded.
  bool PlayLevelAndNext() {
    FinalStep* final = FindInScene<FinalStep>();
    if (final == nullptr) return false;
    platform::Handle<platform::GameObject> popup = final->m_resultPopup;
    if (!PlayUntil([&] { return popup && popup->ActiveInHierarchy(); }, kLevelFrames)) {
      return false;
    }
    const int loads = host_->Engine().Scenes().LoadCount();
    return PlayUntil([&] { return host_->Engine().Scenes().LoadCount() > loads; }, kReloadFrames);
  }

  // Every shown HUD element at rest lies inside the screen, or wholly outside it (a panel slid
  // away); none is cut by an edge. Once the camera rests, the worked brow lies on the screen and
  // clear of every panel that shows.
  void CheckScreen() {
    ++checks_;
    const Rect screen(0.0f, 0.0f, static_cast<float>(size_.width),
                      static_cast<float>(size_.height));
    const platform::Canvas* canvas = FindInScene<platform::Canvas>();
    if (canvas == nullptr) return;
    std::vector<platform::Graphic*> graphics;
    canvas->CollectGraphics(graphics);
    for (platform::Graphic* graphic : graphics) {
      const platform::RectTransform* rect = graphic->GetRectTransform();
      if (rect == nullptr || Animating(rect)) continue;
      const Rect r = HudLayout::ScreenRect(*rect);
      if (r.width <= 0.0f || r.height <= 0.0f) continue;
      const Rect inside = ScreenFit::Intersect(r, screen);
      const bool whollyOut = inside.width <= 0.0f || inside.height <= 0.0f;
      if (!whollyOut && !ScreenFit::Contains(screen, r, kSlack)) {
        ++cutElements_;
        if (cutElements_ <= 5) {
          ADD_FAILURE() << Name(size_) << " frame " << frame_ << " step " << ToText(step_) << ": ["
                        << graphic->GetGameObject()->Name() << "] at " << platform::ToText(r)
                        << " is cut by the screen's edge";
        }
      }
    }

    const platform::CameraBrain* brain = FindInScene<platform::CameraBrain>();
    const CameraFraming* framing = FindInScene<CameraFraming>();
    const HudLayout* hud = FindInScene<HudLayout>();
    const PlayerControl* face = PlayerControl::Instance();
    if (brain == nullptr || framing == nullptr || hud == nullptr || face == nullptr) return;
    // A camera that moves or a fit that eases is not at rest; the final step shows the popup.
    const platform::Camera* camera = platform::Camera::Main();
    const bool resting = !brain->IsBlending() && step_ != GameStep::Final &&
                         frame_ - stepFrame_ > 60 && camera != nullptr &&
                         std::abs(camera->ScreenFitZoom() - framing->Goal().zoom) < 1e-3f &&
                         glm::length(camera->ScreenFitShift() - framing->Goal().shift) < 1e-3f;
    if (!resting || face->FinalEyeBrows.empty() || !face->FinalEyeBrows[0]) return;
    ++restingChecks_;
    Rect brow;
    for (const platform::Transform* root : face->FinalEyeBrows[0]->Children()) {
      const platform::Vector3 s = camera->WorldToScreenPoint(root->Position());
      brow = ScreenFit::Union(brow, Rect(s.x, s.y, 0.01f, 0.01f));
    }
    if (!ScreenFit::Contains(hud->SafeAreaPixels(), brow)) {
      ++browOut_;
      if (browOut_ <= 3) {
        ADD_FAILURE() << Name(size_) << " frame " << frame_ << " step " << ToText(step_)
                      << ": the worked brow at " << platform::ToText(brow) << " leaves the view";
      }
    }
    for (const auto& blocker : hud->parts.blockers) {
      if (!blocker || !blocker->GetGameObject()->ActiveInHierarchy()) continue;
      const Rect covered = ScreenFit::Intersect(HudLayout::ScreenRect(*blocker), brow);
      if (covered.width > 0.0f && covered.height > 0.0f) {
        ++browCovered_;
        if (browCovered_ <= 3) {
          ADD_FAILURE() << Name(size_) << " frame " << frame_ << " step " << ToText(step_) << ": ["
                        << blocker->GetGameObject()->Name() << "] covers the worked brow";
        }
      }
    }
  }

  void ExpectFinished(bool finished) {
    EXPECT_TRUE(finished) << Name(size_) << ": level 1 did not finish; last step " << ToText(step_)
                          << ", stuck: " << player_->Stuck();
    EXPECT_EQ(steps_.size(), 6u) << "the full list of level 1";
    EXPECT_EQ(LevelManager::Level(), 2);
    EXPECT_GT(restingChecks_, 20) << "the camera never rested long enough to be checked";
    EXPECT_EQ(cutElements_, 0);
    EXPECT_EQ(browOut_, 0);
    EXPECT_EQ(browCovered_, 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
  }

  platform::LogCapture log;
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  std::function<void()> beforeFrame;
  GameStep step_ = GameStep::Start;
  int frame_ = 0;
  int stepFrame_ = 0;
  bool checkNext_ = false;

 private:
  Size size_{};
  std::unique_ptr<platform::testing::TempFolder> folder_;
  std::unique_ptr<platform::HeadlessHost> host_;
  std::unique_ptr<HostPointer> pointer_;
  std::unique_ptr<AutoPlayer> player_;
  platform::SubscriptionId subscription_ = 0;
  std::vector<GameStep> steps_;
  int checks_ = 0;
  int restingChecks_ = 0;
  int cutElements_ = 0;
  int browOut_ = 0;
  int browCovered_ = 0;
};

class EveryShape : public ScreenShapeLevelTest, public ::testing::WithParamInterface<Size> {};

TEST_P(EveryShape, LevelOneFinishesWithTheHudOnScreenAndTheBrowInView) {
  ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
  ExpectFinished(PlayLevelAndNext());
}

// The smallest screens of each shape the game accepts (240 pixels on the shorter side).
INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape,
                         ::testing::Values(Size{427, 240, "960x540"}, Size{270, 270, "1080x1080"},
                                           Size{270, 480, "1080x1920"},
                                           Size{250, 541, "1125x2436"}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::string("Like") + info.param.shape;
                         });

// The screen turns to landscape in the middle of shaving and back to portrait while the colour
// panel shows; each turn is honoured on the very next frame and the level still finishes.
TEST_F(ScreenShapeLevelTest, TurningTheScreenMidStepRelaysAndTheLevelFinishes) {
  ASSERT_NO_FATAL_FAILURE(Start({270, 480, "1080x1920"}));
  int turns = 0;
  beforeFrame = [&] {
    const int inStep = frame_ - stepFrame_;
    if (turns == 0 && step_ == GameStep::Culling && inStep == 30) {
      Resize(480, 270);
      checkNext_ = true;
      ++turns;
    } else if (turns == 1 && step_ == GameStep::Microblading && inStep == 30) {
      Resize(270, 480);
      checkNext_ = true;
      ++turns;
    }
  };
  ExpectFinished(PlayLevelAndNext());
  EXPECT_EQ(turns, 2) << "the level ended before both turns";
}

}  // namespace
}  // namespace game
