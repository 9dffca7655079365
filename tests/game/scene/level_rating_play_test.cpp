// Whole levels of the "mainGame" scene rated from the work, played through pointer input alone by
// a table of players: the built-in player's careful play earns three stars on each of the six
// levels; a player who lays the blade's strokes on the forehead, one who picks the pigment
// farthest from the customer's brow, and one who only taps the guide lines earn fewer. The tests
// read what the player sees (the result popup's stars, title and line) and what the game keeps
// (the best stars in the preferences, surviving a reopening of them as at a restart).
//
// Cost: a small screen (135 x 240) drawn every eighth frame, one level per case, so the cases run
// side by side; each level still draws its photos at their own size.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/data/localization_mgr.h"
#include "game/data/localization_view_text.h"
#include "game/flow/level_manager.h"
#include "game/rating/best_stars.h"
#include "game/scene/auto_player.h"
#include "game/scene/host_pointer.h"
#include "game/scene/main_game_scene.h"
#include "game/steps/final_step.h"
#include "game/steps/level_scorer.h"
#include "game/steps/result_rating_view.h"
#include "game/steps/step_meter.h"
#include "game/steps/trace_feedback.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/text.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

constexpr int kWidth = 135;
constexpr int kHeight = 240;
constexpr int kDrawEvery = 8;
// A level takes about 2,000-3,000 frames; the player gives up on a step after 60 s.
constexpr int kLevelFrames = 60 * 60 * 6;
// The stars have all landed 0.45 + 2 x 0.35 + 0.3 s after the popup shows.
constexpr int kStarFrames = 100;

template <class T>
T* FindInScene() {
  platform::World* world = platform::World::Current();
  if (world == nullptr) return nullptr;
  for (const auto& object : world->Scene().Objects()) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

struct Player {
  const char* name;
  int32_t level;
  PlayStyle style;
  // Expected: exactly three stars, or fewer than three.
  bool threeStars;
  // The step whose score the bad play must pull down (Start for none).
  GameStep weakStep;
};

void PrintTo(const Player& player, std::ostream* out) {
  *out << player.name;
}

std::string PrintPlayer(const ::testing::TestParamInfo<Player>& info) {
  return info.param.name;
}

class LevelRatingPlayTest : public platform::testing::GlTest,
                            public ::testing::WithParamInterface<Player> {
 protected:
  LevelRatingPlayTest()
      : started_(
            platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, kWidth, kHeight)) {
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
    host.Engine().AddPhaseHook(platform::FramePhase::Render, [this] {
      if (frame_ % kDrawEvery == 0) platform::RenderPipeline::RenderFrame();
    });
    MainGameScene::Register(host.Engine().Scenes());
  }
  ~LevelRatingPlayTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  void SetUp() override {
    ASSERT_TRUE(started_) << "no offscreen context";
    GlTest::SetUp();
  }

  // Steps frames with the player until `done` holds (false if it never did or the player gave
  // up).
  template <class Done>
  bool PlayUntil(AutoPlayer& player, Done done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      player.Tick();
      host.Step(1);
      ++frame_;
      if (done()) return true;
      if (player.Stuck()) return false;
    }
    return false;
  }

  platform::testing::TempFolder folder;
  platform::LogCapture log;
  platform::HeadlessHost host{{.width = kWidth, .height = kHeight}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  HostPointer pointer{host};

 private:
  bool started_;
  int frame_ = 0;
};

TEST_P(LevelRatingPlayTest, EarnsTheStarsItsPlayDeserves) {
  const Player& p = GetParam();
  LevelManager::SetLevel(p.level);
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  AutoPlayer player(pointer, 7, p.style);
  FinalStep* final = FindInScene<FinalStep>();
  LevelScorer* scorer = FindInScene<LevelScorer>();
  ResultRatingView* view = FindInScene<ResultRatingView>();
  ASSERT_TRUE(final != nullptr && scorer != nullptr && view != nullptr);
  // The grades shown as each guide line is traced, and the meters' captions while working.
  TraceFeedback* lineGrade = FindInScene<TraceFeedback>();
  ASSERT_TRUE(lineGrade != nullptr && lineGrade->Root && lineGrade->Word);
  std::set<std::string> grades, captions;
  auto watch = [&] {
    if (lineGrade->Root->ActiveSelf()) grades.insert(lineGrade->Word->Text()->GetText());
    for (const auto& object : platform::World::Current()->Scene().Objects()) {
      const StepMeter* meter = object->GetComponent<StepMeter>();
      if (meter != nullptr && meter->Root && meter->Root->ActiveInHierarchy()) {
        captions.insert(meter->Caption->GetText());
      }
    }
  };
  ASSERT_TRUE(PlayUntil(
      player,
      [&] {
        watch();
        return final->m_resultPopup->ActiveInHierarchy();
      },
      kLevelFrames))
      << "the result popup never showed; stuck: " << player.Stuck();
  // The player would press next after a moment: the stars are watched with its hands off.
  for (int i = 0; i < kStarFrames && view->StarsLanded() < scorer->Stars(); ++i) host.Step(1);
  ASSERT_EQ(view->StarsLanded(), scorer->Stars()) << "the stars did not all land";

  const int stars = scorer->Stars();
  std::string scores;
  for (GameStep step :
       {GameStep::GuideLine, GameStep::Culling, GameStep::Microblading, GameStep::Cream}) {
    if (auto score = scorer->Scores().Of(step)) {
      scores += ToText(step) + " " + std::to_string(*score) + "; ";
    }
  }
  SCOPED_TRACE("stars " + std::to_string(stars) + ", scores: " + scores);
  if (p.threeStars) {
    EXPECT_EQ(stars, 3);
  } else {
    EXPECT_GE(stars, 1);
    EXPECT_LT(stars, 3);
    const std::optional<float> weak = scorer->Scores().Of(p.weakStep);
    ASSERT_TRUE(weak.has_value());
    EXPECT_LT(*weak, rating::LevelRating::kThreeStarsMin);
  }

  // While working: a grade per traced line (the careful trace is great, a tap is told to stay
  // closer), and the meters counted down the hairs and up the cream.
  const bool traced = scorer->Scores().guideLine.has_value();
  EXPECT_EQ(grades.contains("Great line!"), traced && !p.style.tapGuideLines);
  EXPECT_EQ(grades.contains("Stay closer to the line"), p.style.tapGuideLines);
  // (A step ends in the frame of its last stroke, which hides its meter before it shows it.)
  auto counted = [&](const std::string& prefix) {
    return std::count_if(captions.begin(), captions.end(),
                         [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(counted("Hairs left: ") >= 3, scorer->Scores().culling.has_value());
  EXPECT_EQ(counted("Cream built up: ") >= 3, scorer->Scores().cream.has_value());
  EXPECT_EQ(counted("Cream smoothed: ") >= 1, scorer->Scores().cream.has_value());
  // The brow fills with strokes laid on it, and only with those.
  if (scorer->Scores().microblading) {
    EXPECT_EQ(counted("Brow filled: ") >= 2, !p.style.strokesOffBrow);
    EXPECT_EQ(captions.contains("Brow filled: 0%"), true);
  }

  // The popup: the title and the customer's line follow the stars, in the player's language.
  const LocalizationMgr* words = LocalizationMgr::Instance();
  ASSERT_NE(words, nullptr);
  ASSERT_TRUE(view->Title && view->Line);
  const std::string grade = std::to_string(stars);
  EXPECT_EQ(view->Title->Text()->GetText(), words->GetLocalization("final_title_" + grade));
  EXPECT_EQ(view->Line->Text()->GetText(), words->GetLocalization("final_line_" + grade));
  EXPECT_NE(view->Title->Text()->GetText(), "final_title_" + grade) << "a key without words";
  int lit = 0;
  for (const auto& star : view->Stars) {
    if (star && star->GetColor().r == ResultRatingView::kEarned.r &&
        star->GetColor().a == ResultRatingView::kEarned.a) {
      ++lit;
    }
  }
  EXPECT_EQ(lit, stars) << "the popup lights one star per star earned";

  // The best stars are kept when the player goes on to the next customer, and survive reopening
  // the preferences, as at a restart.
  EXPECT_EQ(scorer->BestStars(), stars);
  const int loads = host.Engine().Scenes().LoadCount();
  ASSERT_TRUE(PlayUntil(
      player, [&] { return host.Engine().Scenes().LoadCount() > loads; }, 600))
      << "the player did not press next";
  platform::PlayerPrefs::Reopen();
  EXPECT_EQ(rating::BestStars::Get(p.level), stars);
  EXPECT_EQ(LevelManager::Level(), p.level + 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Players, LevelRatingPlayTest,
    ::testing::Values(
        Player{"Careful_Level1", 1, {}, true, GameStep::Start},
        Player{"Careful_Level2", 2, {}, true, GameStep::Start},
        Player{"Careful_Level3", 3, {}, true, GameStep::Start},
        Player{"Careful_Level4", 4, {}, true, GameStep::Start},
        Player{"Careful_Level5", 5, {}, true, GameStep::Start},
        Player{"Careful_Level6", 6, {}, true, GameStep::Start},
        Player{"StrokesOffTheBrow", 1, {.strokesOffBrow = true}, false, GameStep::Microblading},
        Player{"FarthestPigment", 1, {.farthestPigment = true}, false, GameStep::Microblading},
        Player{"TapsTheGuideLines", 1, {.tapGuideLines = true}, false, GameStep::GuideLine}),
    PrintPlayer);

}  // namespace
}  // namespace game
