/*
 * Checks how the game manager walks through a level's step list, from the first announcement to
 * the last. FlowScene builds a face, a level manager, the UI, one recording step per GameStep and
 * finally the manager, and the first host step sets it going. Announcements go out through
 * GameAction::GameStep, and the tests answer with GameStepComplete to ask for the next entry. What
 * was heard is compared through the journal, the announced list and the progress points. Stored
 * levels, progress points on their own and the advertising set-up are covered as well. Anything a
 * test changes in the scene or preferences has to be in place before the first host step.
 */
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/game_action.h"
#include "game/flow/level_data.h"
#include "game/flow/level_manager.h"
#include "game/flow/point_view.h"
#include "game/flow/step_base.h"
#include "platform/ads/ad_service.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/flow/face_fixture.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Sprite;
using testing::FaceFixture;

// Start and Final get no progress point, so this list yields four.
const std::vector<GameStep> kFullList = {GameStep::Start,   GameStep::GuideLine,
                                         GameStep::Culling, GameStep::Microblading,
                                         GameStep::Cream,   GameStep::Final};
// Also the order in which FlowScene creates the steps, and so the order in which the tests expect
// them to hear an announcement.
constexpr GameStep kAllSteps[] = {GameStep::Start,        GameStep::GuideLine, GameStep::Culling,
                                  GameStep::Microblading, GameStep::Cream,     GameStep::Final};

// A step that records what it hears in a shared journal and, when told to, completes inside
// its own invocation as a step with nothing to do would.
class JournalStep : public StepBase {
 public:
  JournalStep(GameStep step, std::vector<std::string>* journal) : step_(step), journal_(journal) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  GameStep Step() const override { return step_; }

  bool completeAtOnce = false;

  // The tests read StepEnable, which this override does not set itself, so the base call has to
  // stay. The journal entry comes before the completion, so that whatever the completion sets off
  // is recorded after it.
  void OnStepInvoke() override {
    StepBase::OnStepInvoke();
    journal_->push_back(ToText(step_) + " invoke");
    // Names Final whichever step this is, because the manager advances by list position and not by
    // the step named.
    if (completeAtOnce) GameAction::GameStepComplete.Raise(GameStep::Final);
  }
  void OnStepOver() override {
    StepBase::OnStepOver();
    journal_->push_back(ToText(step_) + " over");
  }

 private:
  GameStep step_;
  std::vector<std::string>* journal_;
};

// The pieces of the scene the game manager and the face model need, with a level list of the
// given step lists.
struct FlowScene {
  // The steps hold this vector's address and the listener in Build holds `this`, so a FlowScene
  // must stay where it was constructed while frames run.
  std::vector<std::string> journal;
  // Unlike the journal and the steps, this list is not cleared by Build and goes on growing across
  // scene loads until a test empties it.
  std::vector<GameStep> announced;
  std::unique_ptr<LevelConfig> config;
  std::unique_ptr<FaceFixture> face;
  std::unique_ptr<platform::Texture2D> atlas;
  std::vector<std::unique_ptr<Sprite>> sprites;  // 3 point states, then one target per level
  GameManager* manager = nullptr;
  platform::Text* levelText = nullptr;
  platform::Image* target = nullptr;
  platform::Transform* progressRoot = nullptr;
  std::vector<JournalStep*> steps;

  explicit FlowScene(const std::vector<std::vector<GameStep>>& lists) {
    atlas = platform::Texture2D::Create(16, 16);
    // Indices 0 to 2 are the point states and 3 + i is the target of level record i, so three
    // lists make six sprites. They all cut the same rectangle, which leaves only address and name
    // to tell them apart.
    for (int i = 0; i < 3 + static_cast<int>(lists.size()); ++i) {
      sprites.push_back(Sprite::Create(atlas.get(), platform::Rect(0, 0, 4, 4), {0.5f, 0.5f},
                                       100.0f, "sprite " + std::to_string(i)));
    }
    config = std::make_unique<LevelConfig>("test levels");
    for (size_t i = 0; i < lists.size(); ++i) {
      LevelData level = FaceFixture::Level(lists[i], 0.5f);
      config->LevelDatas.push_back(level);
    }
    Build();
  }

  // Builds the scene's objects; runs again for each scene load.
  void Build() {
    journal.clear();
    steps.clear();
    // The new fixture is complete before the assignment frees the old one with its meshes and
    // materials.
    face = std::make_unique<FaceFixture>();
    GameObject* levels = GameObject::Create("LevelManager");
    levels->AddComponent<LevelManager>()->Config = config.get();

    GameObject* canvas = GameObject::CreateUI("Canvas");
    levelText =
        GameObject::CreateUI("LevelText", canvas->GetTransform())->AddComponent<platform::Text>();
    target =
        GameObject::CreateUI("Target", canvas->GetTransform())->AddComponent<platform::Image>();
    progressRoot = GameObject::CreateUI("Progress", canvas->GetTransform())->GetTransform();
    // The template hangs under the canvas and not under progressRoot, where it would be counted
    // among the manager's points.
    GameObject* point = GameObject::CreateUI("PointTemplate", canvas->GetTransform());
    auto* view = point->AddComponent<PointView>();
    view->content = point->AddComponent<platform::Image>();
    for (int i = 0; i < 3; ++i)
      view->stateSprites.emplace_back(sprites[static_cast<size_t>(i)].get());
    point->SetActive(false);

    for (GameStep step : kAllSteps) {
      steps.push_back(GameObject::Create(ToText(step))->AddComponent<JournalStep>(step, &journal));
    }
    // Bound to the face's root, which is replaced with the scene. A listener left over from an
    // earlier scene would record each step twice in the reload test.
    GameAction::GameStep.Subscribe(face->root,
                                   [this](GameStep step) { announced.push_back(step); });

    // No frame runs during Build, so the fields filled in below are ready before the manager makes
    // its first announcement.
    manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->m_levelText = levelText;
    manager->targetImage = target;
    manager->progressRoot = progressRoot;
    manager->pointPrefabs = point;
  }

  // The state each progress point shows (index into its sprites), in order.
  std::vector<int> PointStates() const {
    std::vector<int> states;
    for (const auto& point : manager->levelProgress) {
      const Sprite* shown = point->content->GetSprite();
      // Stays -1 when the image shows none of the three state sprites, which keeps that case apart
      // from state 0.
      int state = -1;
      for (int i = 0; i < 3; ++i) {
        if (sprites[static_cast<size_t>(i)].get() == shown) state = i;
      }
      states.push_back(state);
    }
    return states;
  }
  // Uses the enumerator's value as an index, so kAllSteps has to list the steps in the order of
  // their values, starting from 0.
  JournalStep* StepOf(GameStep step) const { return steps[static_cast<size_t>(step)]; }
};

class GameManagerTest : public ::testing::Test {
 protected:
  // The data root has to change before the preferences are reopened, or they would be read from
  // the previous place. Each test thus starts with the preferences of its own folder.
  GameManagerTest() {
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
  }
  ~GameManagerTest() override {
    // This body runs before the members are destroyed, so the preferences have left the temporary
    // folder by the time it goes.
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  platform::testing::TempFolder folder;
  platform::HeadlessHost host{{.width = 1080, .height = 1920}};
};

// --- Level display --------------------------------------------------------------------------

TEST_F(GameManagerTest, ShowsTheStoredLevelAndItsRecordsTargetPicture) {
  // Counting round three records from level 1, level 7 lands on the first: (7 - 1) % 3 = 0. The
  // number shown and the record played differ, so mixing them up would fail.
  LevelManager::SetLevel(7);
  FlowScene scene({kFullList,
                   {GameStep::Start, GameStep::Final},
                   {GameStep::Start, GameStep::Culling, GameStep::Final}});
  for (size_t i = 0; i < scene.config->LevelDatas.size(); ++i) {
    const std::string path = "test_levels/target_" + std::to_string(i);
    Sprite* sprite = scene.sprites[3 + i].get();
    // The record refers to its picture by path, and the factory makes a new sprite on loading.
    // That is why the check further down compares names instead of addresses.
    platform::Resources::RegisterBuiltIn<Sprite>(path, [sprite] {
      return Sprite::Create(sprite->GetTexture(), sprite->TextureRect(), {0.5f, 0.5f}, 100.0f,
                            sprite->Name());
    });
    scene.config->LevelDatas[i].TargetSprite = ResourceRef<Sprite>(path);
  }
  host.Step();
  EXPECT_EQ(scene.manager->Level, 7);
  EXPECT_EQ(scene.levelText->GetText(), "Level 7");  // the stored number, not the record's
  ASSERT_NE(scene.target->GetSprite(), nullptr);
  EXPECT_EQ(scene.target->GetSprite()->Name(), "sprite 3");  // level 7 of 3 plays record 0
  // Compares addresses: the manager points into the config's own record, so LevelDatas must not be
  // resized while a level runs.
  EXPECT_EQ(scene.manager->StepList, &scene.config->LevelDatas[0].Steps);
  // The face model was dressed for the level before the first announcement.
  EXPECT_NE(scene.face->face->DetailTexture, nullptr);
  EXPECT_EQ(scene.announced, std::vector<GameStep>{GameStep::Start});
}

// A stored level that is not a level (edited or damaged preferences) is set aside with a
// warning, keeping the value under a key of its own, and the game plays level 1; the next level
// stored is 2.
struct BadStoredLevel {
  const char* name;
  const char* file;  // the preferences file as found
  const char* kept;  // the value set aside, as text
  const char* problem;
  // The first free key: Level.corrupt, or Level.corrupt.1 when the former is already taken.
  const char* asideKey;
};

class BadStoredLevelTest : public GameManagerTest,
                           public ::testing::WithParamInterface<BadStoredLevel> {};

TEST_P(BadStoredLevelTest, IsSetAsideAndLevelOnePlays) {
  const BadStoredLevel& c = GetParam();
  // Written straight to disk behind the preferences' back, so they must be reopened before the
  // scene can see the value.
  ASSERT_TRUE(platform::WriteFileAtomically(platform::PlayerPrefs::File(), c.file));
  platform::PlayerPrefs::Reopen();
  platform::LogCapture log;
  FlowScene scene({kFullList});
  host.Step();
  EXPECT_EQ(scene.levelText->GetText(), "Level 1");
  EXPECT_EQ(scene.manager->Level, 1);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(LevelManager::LevelKey));
  // An integer is set aside as an integer and a text as a string, so the problem decides which
  // getter to use. The fallback 99 matches no expected value, so a missing key fails the check.
  const bool number = std::string(c.problem) == "is below 1";
  EXPECT_EQ(number ? std::to_string(platform::PlayerPrefs::GetInt(c.asideKey, 99))
                   : platform::PlayerPrefs::GetString(c.asideKey),
            c.kept);
  // An earlier set-aside value is never overwritten.
  if (std::string(c.asideKey) != "Level.corrupt") {
    // Holds for the case that starts with 3 under Level.corrupt: the 3 stays and -5 goes to
    // Level.corrupt.1.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Level.corrupt"), 3);
  }
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "stored level [" + std::string(c.kept) + "] under [Level] in [" +
                               platform::PlayerPrefs::File().string() + "] " + c.problem +
                               "; kept under [" + c.asideKey + "], playing level 1"));
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1) << "reported once";
  // Counts on from the level 1 being played and stores the result, which the next line reads back.
  EXPECT_EQ(LevelManager::NextLevel(), 2);
  EXPECT_EQ(LevelManager::Level(), 2);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. Smallest is the lowest 32-bit integer, whose negation does not fit the type.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoredLevelTest,
    ::testing::Values(BadStoredLevel{"Zero", R"({"ints": {"Level": 0}})", "0", "is below 1",
                                     "Level.corrupt"},
                      BadStoredLevel{"NegativeBesideAnEarlierOne",
                                     R"({"ints": {"Level": -5, "Level.corrupt": 3}})", "-5",
                                     "is below 1", "Level.corrupt.1"},
                      BadStoredLevel{"Smallest", R"({"ints": {"Level": -2147483648}})",
                                     "-2147483648", "is below 1", "Level.corrupt"},
                      BadStoredLevel{"Text", R"({"strings": {"Level": "seven"}})", "seven",
                                     "is not an integer", "Level.corrupt"}),
    [](const ::testing::TestParamInfo<BadStoredLevel>& info) { return info.param.name; });

// --- Progress points ------------------------------------------------------------------------

TEST_F(GameManagerTest, OnePointPerMiddleStepAdvancesWithTheAnnouncements) {
  FlowScene scene({kFullList});
  host.Step();
  ASSERT_EQ(scene.manager->levelProgress.size(), 4u);
  EXPECT_EQ(scene.progressRoot->ChildCount(), 4);
  for (const auto& point : scene.manager->levelProgress) {
    EXPECT_EQ(point->GetTransform()->Parent(), scene.progressRoot);
  }
  EXPECT_EQ(scene.PointStates(), (std::vector<int>{0, 0, 0, 0}));  // after Start
  host.StepSeconds(2.0);
  EXPECT_EQ(scene.PointStates(), (std::vector<int>{1, 0, 0, 0}));  // after GuideLine
  // Point i stands for list entry i + 1: 0 while that entry is ahead, 1 while it is current, 2
  // once passed. At Microblading, entry 3, points 0 and 1 show 2, point 2 shows 1 and point 3
  // shows 0.
  const std::vector<std::vector<int>> expected = {
      {2, 1, 0, 0},  // Culling
      {2, 2, 1, 0},  // Microblading
      {2, 2, 2, 1},  // Cream
      {2, 2, 2, 2},  // Final
  };
  for (const auto& states : expected) {
    GameAction::GameStepComplete.Raise(GameStep::Culling);
    EXPECT_EQ(scene.PointStates(), states);
  }
  EXPECT_EQ(scene.announced, kFullList);
}

TEST_F(GameManagerTest, PointsClampTheirStateIntoTheirSprites) {
  GameObject* go = GameObject::CreateUI("point");
  auto* point = go->AddComponent<PointView>();
  point->content = go->AddComponent<platform::Image>();
  auto atlas = platform::Texture2D::Create(4, 4);
  auto a = Sprite::Create(atlas.get(), {0, 0, 2, 2});
  auto b = Sprite::Create(atlas.get(), {0, 0, 2, 2});
  point->stateSprites = {a.get(), b.get()};
  // With two sprites the valid states are 0 and 1, so 2 becomes 1 and -3 becomes 0.
  for (auto [state, sprite] : {std::pair{0, a.get()}, {1, b.get()}, {2, b.get()}, {-3, a.get()}}) {
    point->SetState(state);
    EXPECT_EQ(point->content->GetSprite(), sprite) << state;
  }
  // An empty list leaves nothing to clamp to; the call must log an error that names the object and
  // return.
  point->stateSprites.clear();
  platform::LogCapture log;
  point->SetState(1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "PointView->SetState: point [point]"));
}

// --- Announcements --------------------------------------------------------------------------

TEST_F(GameManagerTest, TheSecondEntryFollowsTwoSecondsAfterTheFirst) {
  FlowScene scene({{GameStep::Start, GameStep::Final}});
  host.Step();
  EXPECT_TRUE(scene.manager->levelProgress.empty());
  EXPECT_EQ(scene.announced, std::vector<GameStep>{GameStep::Start});
  EXPECT_TRUE(scene.StepOf(GameStep::Start)->StepEnable);
  // 1.95 s and then 0.1 s more put the two checks on either side of the two-second mark.
  host.StepSeconds(1.95);
  EXPECT_EQ(scene.announced.size(), 1u);
  host.StepSeconds(0.1);
  EXPECT_EQ(scene.announced, (std::vector<GameStep>{GameStep::Start, GameStep::Final}));
  EXPECT_FALSE(scene.StepOf(GameStep::Start)->StepEnable);
  EXPECT_TRUE(scene.StepOf(GameStep::Final)->StepEnable);
}

TEST_F(GameManagerTest, EachAnnouncementInvokesItsStepAndTellsEveryOtherOneItIsOver) {
  FlowScene scene({kFullList});
  host.Step();
  std::vector<std::string> expected;
  for (GameStep step : kAllSteps) {
    expected.push_back(ToText(step) + (step == GameStep::Start ? " invoke" : " over"));
  }
  EXPECT_EQ(scene.journal, expected);
  host.StepSeconds(2.0);
  // Drops the entries for Start and GuideLine, so the count of six below belongs to a single
  // announcement.
  scene.journal.clear();
  // A completion announces the next entry before the completing call returns.
  GameAction::GameStepComplete.Raise(GameStep::Microblading);
  EXPECT_TRUE(scene.StepOf(GameStep::Culling)->StepEnable);
  EXPECT_FALSE(scene.StepOf(GameStep::GuideLine)->StepEnable);
  EXPECT_EQ(scene.journal.size(), 6u);
  // Holds the position of the next entry, not the current one: Culling is entry 2, so the index is
  // already 3.
  EXPECT_EQ(scene.manager->curStepIndex, 3);
}

TEST_F(GameManagerTest, CompletionsAdvanceByListPositionWhateverTheyName) {
  const std::vector<GameStep> list = {GameStep::Start, GameStep::GuideLine, GameStep::Microblading,
                                      GameStep::Cream, GameStep::Final};
  FlowScene scene({list});
  host.StepSeconds(2.05);
  // None of these names the step that is current at that moment, and Culling is not even in the
  // list, yet the list is walked in order to Final.
  for (GameStep named : {GameStep::Culling, GameStep::Cream, GameStep::Start}) {
    GameAction::GameStepComplete.Raise(named);
  }
  EXPECT_EQ(scene.announced, list);
  EXPECT_EQ(scene.PointStates(), (std::vector<int>{2, 2, 2}));
  // Nothing follows Final: a stray completion is reported and announces nothing.
  platform::LogCapture log;
  // Five entries occupy positions 0 to 4, so the position asked for here is 5.
  GameAction::GameStepComplete.Raise(GameStep::Final);
  EXPECT_EQ(scene.announced, list);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                           "GameManager->DoNext: the level's step list has NO entry [5]"));
}

// A step that completes inside its own invocation asks for the next entry while the current one
// is still being told to the listeners after it. The next entry waits for that to finish.
TEST_F(GameManagerTest, ACompletionInsideAnAnnouncementWaitsForItToFinish) {
  FlowScene scene({kFullList});
  // Set after the scene is built but before its first frame, so both flags are in place when the
  // timer announces GuideLine.
  scene.StepOf(GameStep::GuideLine)->completeAtOnce = true;
  scene.StepOf(GameStep::Culling)->completeAtOnce = true;
  host.Step();
  scene.journal.clear();
  host.StepSeconds(2.0);

  // GuideLine completes at once, then Culling does: each announcement reaches every step before
  // the next one starts, and Microblading is the step left on.
  std::vector<std::string> expected;
  for (GameStep announced : {GameStep::GuideLine, GameStep::Culling, GameStep::Microblading}) {
    for (GameStep step : kAllSteps) {
      expected.push_back(ToText(step) + (step == announced ? " invoke" : " over"));
    }
  }
  // Three full rounds of six entries. A nested announcement would break the rounds up, with
  // Culling's entries starting right after "GuideLine invoke".
  EXPECT_EQ(scene.journal, expected);
  // With nesting, the unfinished rounds for Culling and GuideLine would resume after
  // Microblading's and tell Microblading that it is over, leaving no step on.
  for (GameStep step : kAllSteps) {
    EXPECT_EQ(scene.StepOf(step)->StepEnable, step == GameStep::Microblading) << ToText(step);
  }
  EXPECT_EQ(scene.announced, (std::vector<GameStep>{GameStep::Start, GameStep::GuideLine,
                                                    GameStep::Culling, GameStep::Microblading}));
  EXPECT_EQ(scene.manager->curStepIndex, 4);
  EXPECT_EQ(scene.PointStates(), (std::vector<int>{2, 2, 1, 0}));
}

TEST_F(GameManagerTest, ASecondManagerInTheSceneStaysSilent) {
  FlowScene scene({kFullList});
  GameObject* other = GameObject::Create("other manager");
  other->AddComponent<GameManager>();
  host.Step();
  // Only the second component is removed; its game object stays in the scene and can still be
  // queried.
  EXPECT_EQ(other->GetComponent<GameManager>(), nullptr);
  EXPECT_EQ(GameManager::instance(), scene.manager);
  EXPECT_EQ(scene.announced, std::vector<GameStep>{GameStep::Start});
  host.StepSeconds(2.0);
  GameAction::GameStepComplete.Raise(GameStep::Culling);
  // If both managers listened, a single completion could advance the level twice. After GuideLine
  // the index is 2, and one completion makes it 3.
  EXPECT_EQ(scene.manager->curStepIndex, 3);  // one completion, one step
}

TEST_F(GameManagerTest, WithoutALevelListNothingIsAnnounced) {
  FlowScene scene({kFullList});
  LevelManager::instance()->Config = nullptr;
  platform::LogCapture log;
  // Runs past the two-second mark, so an announcement from the timer would show up as well as one
  // from the first frame.
  host.StepSeconds(2.5);
  EXPECT_TRUE(scene.announced.empty());
  EXPECT_GE(log.Count(platform::LogLevel::Error), 1);
  // The missing list has to be reported before the manager gets as far as asking for an entry.
  EXPECT_FALSE(log.Contains("GameManager->DoNext"));
}

// --- Advertising set-up ---------------------------------------------------------------------

TEST_F(GameManagerTest, TheAdvertisingServiceIsSetUpOncePerProcess) {
  // Both the service and the flag last for the whole process, so an earlier test may have set
  // them. Resetting only one would spoil the count.
  platform::AdService::Reset();
  GameManager::qarnInit = false;
  FlowScene scene({kFullList, {GameStep::Start, GameStep::Final}});
  // The builder refers to this test's local scene, so "mainGame" may be loaded only while that
  // scene exists.
  host.Engine().Scenes().Register("mainGame", [&scene] { scene.Build(); });
  ASSERT_TRUE(host.LoadScene("mainGame"));
  host.Step();
  EXPECT_TRUE(GameManager::qarnInit);
  EXPECT_TRUE(platform::AdService::IsInitialized());
  EXPECT_EQ(platform::AdService::Calls().initialize, 1);

  // The next level reloads the scene: a new manager, no second set-up.
  LevelManager::SetLevel(LevelManager::Level() + 1);
  scene.announced.clear();
  ASSERT_TRUE(host.LoadScene("mainGame"));
  host.StepSeconds(2.05);
  // The flag is static and outlives the first manager, which is how the new one knows that the
  // set-up has been done.
  EXPECT_EQ(platform::AdService::Calls().initialize, 1);
  EXPECT_EQ(scene.manager->Level, 2);
  EXPECT_EQ(scene.levelText->GetText(), "Level 2");
  // Level 2 plays the second record, which has just two entries, so a little over two seconds
  // covers the whole list.
  EXPECT_EQ(scene.announced, (std::vector<GameStep>{GameStep::Start, GameStep::Final}));
  platform::AdService::Reset();
}

}  // namespace
}  // namespace game
