// Whole levels of the "mainGame" scene on the headless host, rendered offscreen on a small screen
// and played by the built-in player through pointer input alone: nothing here calls a step or
// raises a game event. The tests watch what a player sees (the announcements, the level text, the
// progress points, the hairs, the range marker, the result popup and its photos) and what the game
// keeps (the stored level).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/scene/auto_player.h"
#include "game/scene/host_pointer.h"
#include "game/scene/main_game_scene.h"
#include "game/steps/cream_hint.h"
#include "game/steps/cull_step.h"
#include "game/steps/final_step.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/lifecycle.h"
#include "platform/scene/object_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::Handle;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr double kFrameRate = 60.0;
// Generous bounds: a level takes about 3,000 frames; the player gives up on a step after 60 s.
constexpr int kLevelFrames = 60 * 60 * 6;
constexpr int kReloadFrames = 60 * 5;
// The screen is drawn on every fourth frame: each step's scene is still drawn all through the
// step (a GL error is logged, which fails the test), at a quarter of the cost, which keeps whole
// levels affordable in sanitizer builds. The game reads nothing back from the screen;
// the photos draw their own camera pass.
constexpr int kDrawEvery = 4;

const std::vector<GameStep> kFullLevel = {GameStep::Start,   GameStep::GuideLine,
                                          GameStep::Culling, GameStep::Microblading,
                                          GameStep::Cream,   GameStep::Final};
const std::vector<GameStep> kWithoutCulling = {
    GameStep::Start, GameStep::GuideLine, GameStep::Microblading, GameStep::Cream, GameStep::Final};
const std::vector<GameStep> kShortLevel = {GameStep::Start, GameStep::Culling, GameStep::Final};

std::string Describe(const std::vector<GameStep>& steps) {
  std::string text;
  for (GameStep step : steps) text += (text.empty() ? "" : ", ") + ToText(step);
  return text;
}

bool IsActive(const Handle<platform::GameObject>& object) {
  return object && object->ActiveInHierarchy();
}

// Preferences in a folder of their own for the test's lifetime.
class FreshPreferences {
 public:
  explicit FreshPreferences(const std::filesystem::path& root) {
    platform::App::SetDataRoot(root);
    platform::PlayerPrefs::Reopen();
  }
  ~FreshPreferences() {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }
  FreshPreferences(const FreshPreferences&) = delete;
  FreshPreferences& operator=(const FreshPreferences&) = delete;
};

struct Announcement {
  int frame;  // index of the frame that announced it, counted from the first load
  int load;   // the scene load it belongs to
  GameStep step;
};

// What one level showed, from the first frame of its scene to the result popup.
struct LevelRun {
  int load = 0;
  int32_t storedLevel = 0;
  std::string levelText;
  size_t progressPoints = 0;
  size_t stepCount = 0;
  Handle<GameManager> manager;
  bool isWin = false;
  int popupFrame = -1;
  bool photosShown = false;
  bool photosDiffer = false;
  std::vector<Announcement> announcements;

  std::vector<GameStep> Steps() const {
    std::vector<GameStep> steps;
    for (const Announcement& a : announcements) steps.push_back(a.step);
    return steps;
  }
  int FrameOf(GameStep step) const {
    for (const Announcement& a : announcements) {
      if (a.step == step) return a.frame;
    }
    return -1;
  }
};

class MainGameLevelTest : public platform::testing::GlTest {
 protected:
  MainGameLevelTest()
      : started_(
            platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, kWidth, kHeight)) {
    host.Engine().AddPhaseHook(platform::FramePhase::Render, [this] {
      if (frame_ % kDrawEvery == 0) platform::RenderPipeline::RenderFrame();
    });
    MainGameScene::Register(host.Engine().Scenes());
    subscription_ = GameAction::GameStep.Subscribe([this](GameStep step) {
      announcements_.push_back({frame_, host.Engine().Scenes().LoadCount(), step});
    });
  }
  ~MainGameLevelTest() override { GameAction::GameStep.Unsubscribe(subscription_); }

  void SetUp() override {
    ASSERT_TRUE(started_) << "no offscreen context";
    GlTest::SetUp();
  }

  void Load(int32_t level) {
    LevelManager::SetLevel(level);
    ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  }

  int Loads() { return host.Engine().Scenes().LoadCount(); }

  // Ticks the player and steps one frame at a time, running `everyFrame` after each, until
  // `done` holds after a frame. False if it never did within `maxFrames` or the player gave up.
  bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      player.Tick();
      host.Step(1);
      ++frame_;
      if (everyFrame) everyFrame();
      if (done()) return true;
      if (player.Stuck()) return false;
    }
    return false;
  }

  // Plays the loaded level from its first frame until the result popup shows.
  LevelRun PlayLevel() {
    LevelRun run;
    run.load = Loads();
    run.storedLevel = LevelManager::Level();
    PlayUntil([] { return true; }, 1);  // the scene's first frame starts the level
    if (GameManager* manager = GameManager::instance()) {
      run.manager = manager;
      if (manager->m_levelText) run.levelText = manager->m_levelText->GetText();
      run.progressPoints = manager->levelProgress.size();
      if (manager->StepList != nullptr) run.stepCount = manager->StepList->size();
    }
    FinalStep* finalStep = platform::World::FindFirst<FinalStep>();
    if (finalStep == nullptr) return run;
    run.isWin = finalStep->IsWin;
    if (!PlayUntil([&] { return IsActive(finalStep->m_resultPopup); }, kLevelFrames)) return run;
    run.popupFrame = frame_ - 1;
    const PlayerControl* face = PlayerControl::Instance();
    const platform::Texture2D* before = face != nullptr ? face->StartTexture.get() : nullptr;
    const platform::Texture2D* after = face != nullptr ? face->EndTexture.get() : nullptr;
    run.photosShown = before != nullptr && after != nullptr && finalStep->m_beforeImage &&
                      finalStep->m_afterImage && finalStep->m_beforeImage->GetTexture() == before &&
                      finalStep->m_afterImage->GetTexture() == after;
    run.photosDiffer =
        before != nullptr && after != nullptr && before->RawData() != after->RawData();
    return run;
  }

  // Lets the player press the result's next button; true once the scene has been reloaded.
  bool PlayUntilReloaded() {
    const int loads = Loads();
    return PlayUntil([&] { return Loads() > loads; }, kReloadFrames) && Loads() == loads + 1;
  }

  // The step announced last, Start before any.
  GameStep LastAnnounced() const {
    return announcements_.empty() ? GameStep::Start : announcements_.back().step;
  }

  void CollectAnnouncements(LevelRun& run) const {
    for (const Announcement& a : announcements_) {
      if (a.load == run.load) run.announcements.push_back(a);
    }
  }

  void ExpectNoErrors() const {
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
    for (const platform::LogEntry& entry : log.Entries()) {
      if (entry.level == platform::LogLevel::Error) ADD_FAILURE() << "logged: " << entry.message;
    }
  }

  // The level ran its list once, in order, with the reveal's photos, and its timings: the second
  // entry 2 s after the first, on a delayed call that sums float frame steps (so it may land one
  // frame late), and the popup 2.05 s after Final (the happy reaction), on a deadline from the
  // announcement (so on the very frame).
  static void ExpectPlayedThrough(const LevelRun& run, const std::vector<GameStep>& steps) {
    SCOPED_TRACE("level " + std::to_string(run.storedLevel));
    EXPECT_EQ(Describe(run.Steps()), Describe(steps));
    ASSERT_GE(run.popupFrame, 0) << "the result popup never showed";
    EXPECT_TRUE(run.photosShown) << "the popup shows the face model's before and after photos";
    EXPECT_TRUE(run.photosDiffer) << "the after photo looks like the before photo";
    ASSERT_GE(run.announcements.size(), 2u);
    ExpectAfterSeconds(run.announcements[1].frame - run.announcements[0].frame, 2.0, 1,
                       "second entry");
    EXPECT_TRUE(run.isWin);
    ExpectAfterSeconds(run.popupFrame - run.FrameOf(GameStep::Final), 2.05, 0, "result popup");
  }

  static void ExpectAfterSeconds(int frames, double seconds, int lateFrames, const char* what) {
    const int due = static_cast<int>(seconds * kFrameRate + 0.5);
    EXPECT_GE(frames, due) << what << " came early";
    EXPECT_LE(frames, due + lateFrames) << what << " came late";
  }

  platform::testing::TempFolder folder;
  FreshPreferences preferences{folder.Path()};
  platform::LogCapture log;
  platform::HeadlessHost host{{.width = kWidth, .height = kHeight}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  HostPointer pointer{host};
  AutoPlayer player{pointer, 7};
  std::function<void()> everyFrame;

 private:
  bool started_;
  platform::SubscriptionId subscription_ = 0;
  std::vector<Announcement> announcements_;
  int frame_ = 0;
};

// Level 1 runs the full list, its result's next button stores level 2 and reloads the scene into
// a fresh level 2, which leaves culling out (its stray hairs are gone from the first frame on) and
// still runs to the end and stores level 3.
TEST_F(MainGameLevelTest, TwoLevelsInARowRunTheirListsAndStoreTheNextLevel) {
  ASSERT_NO_FATAL_FAILURE(Load(1));
  // The cream hint asks for the pencil, then for the sponge.
  std::vector<std::string> creamHints;
  everyFrame = [&] {
    for (const auto& object : platform::World::Current()->Scene().Objects()) {
      if (object->GetComponent<CreamHint>() == nullptr || !object->ActiveInHierarchy()) continue;
      const std::string shown = object->GetComponent<platform::Text>()->GetText();
      if (creamHints.empty() || creamHints.back() != shown) creamHints.push_back(shown);
    }
  };
  LevelRun first = PlayLevel();
  everyFrame = nullptr;
  EXPECT_EQ(creamHints, (std::vector<std::string>{"Build up the cream with the pencil",
                                                  "Smooth the cream with the sponge"}));
  ASSERT_GE(first.popupFrame, 0) << "level 1 did not reach its result; stuck: " << player.Stuck();
  EXPECT_EQ(LevelManager::Level(), 1) << "the popup alone must not store the next level";
  ASSERT_TRUE(PlayUntilReloaded()) << "the next button did not reload the scene";
  EXPECT_EQ(LevelManager::Level(), 2);
  EXPECT_FALSE(first.manager) << "the reload keeps the old game manager";

  // From the new scene's first frame on, every stray-hair root stays hidden.
  int hairFrames = 0;
  int hairsShown = 0;
  size_t hairRoots = 0;
  everyFrame = [&] {
    const PlayerControl* face = PlayerControl::Instance();
    if (face == nullptr) return;
    hairRoots = face->CullingEyeBrows.size();
    ++hairFrames;
    for (const auto& root : face->CullingEyeBrows) {
      if (root && root->GetGameObject()->ActiveInHierarchy()) ++hairsShown;
    }
  };
  LevelRun second = PlayLevel();
  everyFrame = nullptr;
  ASSERT_GE(second.popupFrame, 0) << "level 2 did not reach its result; stuck: " << player.Stuck();
  EXPECT_TRUE(second.manager) << "level 2 runs without a game manager";
  ASSERT_TRUE(PlayUntilReloaded());
  EXPECT_EQ(LevelManager::Level(), 3);
  EXPECT_GT(hairRoots, 0u);
  EXPECT_GT(hairFrames, 0);
  EXPECT_EQ(hairsShown, 0) << "stray hairs showed in a level without culling";

  CollectAnnouncements(first);
  CollectAnnouncements(second);
  ExpectPlayedThrough(first, kFullLevel);
  ExpectPlayedThrough(second, kWithoutCulling);

  struct Expected {
    const LevelRun& run;
    int32_t level;
    const char* text;
    size_t steps;
  };
  for (const Expected& e : {Expected{first, 1, "Level 1", kFullLevel.size()},
                            Expected{second, 2, "Level 2", kWithoutCulling.size()}}) {
    SCOPED_TRACE(e.text);
    EXPECT_EQ(e.run.storedLevel, e.level);
    EXPECT_EQ(e.run.levelText, e.text);
    EXPECT_EQ(e.run.stepCount, e.steps);
    EXPECT_EQ(e.run.progressPoints, e.steps - 2) << "one progress point per middle step";
  }
  ExpectNoErrors();
}

// Every button takes a tap whose press and release arrive within one frame (a quick tap during
// a slow frame, or a mouse click): the pigment, the microblading next button and the result's
// next button each answer it once, and the level plays through and stores the next one.
TEST_F(MainGameLevelTest, QuickTapsWithinOneFrameWorkEveryButton) {
  player.TapWithinOneFrame = true;
  ASSERT_NO_FATAL_FAILURE(Load(1));
  LevelRun run = PlayLevel();
  ASSERT_GE(run.popupFrame, 0) << "level 1 did not reach its result; stuck: " << player.Stuck();
  ASSERT_TRUE(PlayUntilReloaded()) << "the result's next button missed the tap";
  EXPECT_EQ(LevelManager::Level(), 2);
  CollectAnnouncements(run);
  ExpectPlayedThrough(run, kFullLevel);
  ExpectNoErrors();
}

// The short level's range marker shows exactly while its culling step runs.
TEST_F(MainGameLevelTest, TheShortLevelShowsTheRangeMarkerOnlyWhileCulling) {
  ASSERT_NO_FATAL_FAILURE(Load(4));
  CullStep* cull = platform::World::FindFirst<CullStep>();
  ASSERT_NE(cull, nullptr);
  ASSERT_TRUE(cull->m_rangeDec);
  const Handle<platform::GameObject> marker = cull->m_rangeDec;
  int cullingFrames = 0;
  int mismatches = 0;
  everyFrame = [&] {
    const bool culling = LastAnnounced() == GameStep::Culling;
    cullingFrames += culling ? 1 : 0;
    if (IsActive(marker) != culling) ++mismatches;
  };
  LevelRun run = PlayLevel();
  everyFrame = nullptr;

  CollectAnnouncements(run);
  ExpectPlayedThrough(run, kShortLevel);
  EXPECT_GT(cullingFrames, 0);
  EXPECT_EQ(mismatches, 0) << "the range marker did not follow the culling step";
  EXPECT_EQ(run.progressPoints, kShortLevel.size() - 2);
  ExpectNoErrors();
}

}  // namespace
}  // namespace game
