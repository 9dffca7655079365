/*
 * Checks how a stored level number becomes a level record, how level lists are parsed and refused,
 * and which colours the item table returns. A level counts from 1 and is kept in PlayerPrefs;
 * GetLevelData reads it, wraps it over the configured list and hands back a pointer into that
 * list. LevelConfig::Load finds a file through Resources, while FromJson is tested directly on
 * parsed text. The data root, the resource root and PlayerPrefs are process-wide, so tests that
 * redirect them must put them back before the next test runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "game/flow/game_data_base.h"
#include "game/flow/level_data.h"
#include "game/flow/level_manager.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using nlohmann::json;
using platform::LogCapture;
using platform::LogLevel;
using platform::PlayerPrefs;

// The index is (level - 1) modulo count, taken as a non-negative remainder: 12 of 5 gives 11 % 5 =
// 1, and 0 of 5 gives -1, which wraps to 4. The subtraction must not overflow for INT_MIN:
// -2147483649 is divisible by 3, hence index 0, whereas 32-bit wraparound would give 2147483647
// and index 1.
TEST(LevelIndexTest, TheListWraps) {
  const struct {
    int32_t level;
    size_t count;
    size_t index;
  } cases[] = {
      {1, 5, 0},  {5, 5, 4},       {6, 5, 0},
      {12, 5, 1},                              // five records
      {3, 3, 2},  {4, 3, 0},       {7, 3, 0},  // three records
      {1, 1, 0},  {1000000, 1, 0}, {INT_MAX, 5, (static_cast<size_t>(INT_MAX) - 1) % 5},
      {0, 5, 4},  {-1, 5, 3},      {INT_MIN, 3, 0},  // never stored, still inside the list
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelManager::LevelIndex(c.level, c.count), c.index) << c.level << " of " << c.count;
  }
}

class LevelManagerTest : public ::testing::Test {
 protected:
  // The folder member already exists when this body runs. The root has to change before Reopen, so
  // that the preferences come from the empty folder and not from values left by another test.
  LevelManagerTest() {
    platform::App::SetDataRoot(folder.Path());
    PlayerPrefs::Reopen();
  }
  // A destructor body runs before the members are destroyed, so the preferences have left the
  // temporary folder by the time it goes away.
  ~LevelManagerTest() override {
    platform::App::SetDataRoot({});
    PlayerPrefs::Reopen();
  }

  // The tests tell records apart by address, so the list must not grow or be copied once a pointer
  // into LevelDatas has been taken.
  static std::unique_ptr<LevelConfig> ThreeLevels() {
    auto config = std::make_unique<LevelConfig>("three");
    for (float ratio : {0.1f, 0.2f, 0.3f}) {
      LevelData data;
      data.Steps = {GameStep::Start, GameStep::Final};
      data.EyeBrowRatio = ratio;
      config->LevelDatas.push_back(data);
    }
    return config;
  }

  platform::testing::TempFolder folder;
  platform::HeadlessHost host;
};

TEST_F(LevelManagerTest, FreshInstallPlaysLevelOneWithRecordZero) {
  auto config = ThreeLevels();
  auto* manager = platform::GameObject::Create("levels")->AddComponent<LevelManager>();
  manager->Config = config.get();
  // Starts at 0 so that the 1 expected below can only have been written by GetLevelData.
  int32_t level = 0;
  const LevelData* data = manager->GetLevelData(level);
  EXPECT_EQ(level, 1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data, &config->LevelDatas[0]);
  // Falling back to level 1 is a pure read: asking for the level must not store it.
  EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

TEST_F(LevelManagerTest, StoredLevelPicksTheWrappedRecordAndSurvivesAReopen) {
  auto config = ThreeLevels();
  auto* manager = platform::GameObject::Create("levels")->AddComponent<LevelManager>();
  manager->Config = config.get();
  // With three records, stored level 8 gives (8 - 1) % 3 = 1. The level reported back stays 8,
  // because wrapping affects the record chosen and not the player's progress.
  for (const auto& [stored, record] : {std::pair{3, 2}, {4, 0}, {7, 0}, {8, 1}}) {
    LevelManager::SetLevel(stored);
    int32_t level = 0;
    EXPECT_EQ(manager->GetLevelData(level), &config->LevelDatas[static_cast<size_t>(record)]);
    EXPECT_EQ(level, stored);
  }
  // Save comes before Reopen so that the 8 read afterwards, the last value of the loop, has made
  // the trip through storage.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reopen();
  EXPECT_EQ(LevelManager::Level(), 8);
}

TEST_F(LevelManagerTest, TheSceneRegistersItsFirstLevelManager) {
  auto config = ThreeLevels();
  auto* first = platform::GameObject::Create("levels")->AddComponent<LevelManager>();
  first->Config = config.get();
  platform::GameObject* other = platform::GameObject::Create("other");
  other->AddComponent<LevelManager>();
  // The duplicate component is checked after a frame has run; its game object stays and loses just
  // the component.
  host.Step();
  EXPECT_EQ(LevelManager::instance(), first);
  EXPECT_EQ(other->GetComponent<LevelManager>(), nullptr);
  int32_t level = 0;
  EXPECT_EQ(LevelManager::instance()->GetLevelData(level), &config->LevelDatas[0]);
}

TEST_F(LevelManagerTest, NoLevelsIsAnErrorNamingTheList) {
  auto* manager = platform::GameObject::Create("levels")->AddComponent<LevelManager>();
  LogCapture log;
  int32_t level = 0;
  EXPECT_EQ(manager->GetLevelData(level), nullptr);
  // The level is filled in even when no record can be returned, so callers must test the pointer
  // and not the number.
  EXPECT_EQ(level, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "LevelManager->GetLevelData: level list [none] holds no level"));
  auto empty = std::make_unique<LevelConfig>("empty_list");
  manager->Config = empty.get();
  EXPECT_EQ(manager->GetLevelData(level), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "level list [empty_list] holds no level; level 1 has no record."));
}

TEST(LevelConfigTest, ReadsRecordsWithLazyAssetPaths) {
  // A step may be given by name or by number, and 2 reads as Culling. The asset paths are compared
  // without loading anything, so the named files need not exist. Omitted fields keep their
  // defaults: an empty reference and a ratio of 0.
  const json document = json::parse(R"({"type": "LevelConfig", "LevelDatas": [
      {"Steps": ["Start", 2, "Final"], "HairMaterial": "materials/hair", "EyeBrowRatio": 0.25,
       "TargetSprite": "sprites/t"},
      {"Steps": ["Start", "Final"]}]})");
  LogCapture log;
  const auto config = LevelConfig::FromJson(document, "levels/test");
  ASSERT_NE(config, nullptr);
  ASSERT_EQ(config->LevelDatas.size(), 2u);
  const LevelData& first = config->LevelDatas[0];
  EXPECT_EQ(first.Steps,
            (std::vector<GameStep>{GameStep::Start, GameStep::Culling, GameStep::Final}));
  EXPECT_EQ(first.HairMaterial.Path(), "materials/hair");
  EXPECT_TRUE(first.SkinMaterial.IsEmpty());
  EXPECT_FLOAT_EQ(first.EyeBrowRatio, 0.25f);
  EXPECT_EQ(first.TargetSprite.Path(), "sprites/t");
  EXPECT_FLOAT_EQ(config->LevelDatas[1].EyeBrowRatio, 0.0f);
  EXPECT_EQ(log.Entries().size(), 0u);
}

// One bad record refuses the whole list, and the message gives its place counting from 0: "Shave"
// is step 1 of record 1. Several cases carry no "type" and still fail on their list contents, so
// FromJson does not demand that key.
TEST(LevelConfigTest, MalformedFilesAreRefusedWithTheirPlace) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"([])", "[bad] is not an object"},
      {R"({"type": "LevelConfig"})", "[bad] LevelDatas is not a list"},
      {R"({"LevelDatas": []})", "[bad] LevelDatas holds no level"},
      {R"({"LevelDatas": [3]})", "record 0 is not an object"},
      {R"({"LevelDatas": [{"Steps": "Start"}]})", "record 0: Steps is not a list"},
      {R"({"LevelDatas": [{"Steps": ["Start", "Final"]}, {"Steps": ["Start", "Shave", "Final"]}]})",
       "record 1: step 1 (\"Shave\") is not a step"},
      {R"({"LevelDatas": [{"Steps": ["Start", 9, "Final"]}]})",
       "record 0: step 1 (9) is not a step"},
      {R"({"LevelDatas": [{"Steps": ["Final"]}]})",
       "record 0: Steps must hold at least Start and Final"},
      {R"({"LevelDatas": [{"Steps": ["Culling", "Final"]}]})", "run from Start to Final"},
      {R"({"LevelDatas": [{"Steps": ["Start", "Final"], "EyeBrowRatio": 1.5}]})",
       "record 0: EyeBrowRatio is not a number in 0..1"},
      {R"({"LevelDatas": [{"Steps": ["Start", "Final"], "EyeBrowRatio": "half"}]})",
       "EyeBrowRatio"},
      {R"({"LevelDatas": [{"Steps": ["Start", "Final"], "SkinMaterial": 4}]})",
       "record 0: SkinMaterial is not a resource path"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(LevelConfig::FromJson(json::parse(c.text), "bad"), nullptr) << c.text;
    // Exactly one error per document: reading stops at the first problem instead of piling up
    // follow-on messages.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the level list is refused.")) << c.text;
  }
}

// Runs against the default resource root. Calling front and back on Steps relies on the loader
// refusing a record with fewer than two steps.
TEST(LevelConfigTest, ShippedListLoadsThroughResources) {
  LogCapture log;
  const platform::Handle<LevelConfig> config = LevelConfig::Load();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->TypeName(), "LevelConfig");
  EXPECT_GE(config->LevelDatas.size(), 3u);
  for (const LevelData& data : config->LevelDatas) {
    EXPECT_EQ(data.Steps.front(), GameStep::Start);
    EXPECT_EQ(data.Steps.back(), GameStep::Final);
    EXPECT_FALSE(data.SkinMaterial.IsEmpty());
    EXPECT_FALSE(data.TargetSprite.IsEmpty());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(LevelConfigTest, MissingOrMistypedFileGivesNoList) {
  platform::testing::TempFolder folder;
  platform::Resources::SetRoot(folder.Path());
  {
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before Load reads it.
    std::ofstream(folder / "wrong.json") << R"({"type": "DebugSettings", "LevelDatas": []})";
    std::ofstream(folder / "broken.json") << R"({"type": "LevelConfig", "LevelDatas": [)";
  }
  LogCapture log;
  EXPECT_FALSE(LevelConfig::Load("missing"));
  EXPECT_FALSE(LevelConfig::Load("wrong"));
  EXPECT_FALSE(LevelConfig::Load("broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "can NOT find [missing] of type [LevelConfig]"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "[wrong] has type [DebugSettings], expected type [LevelConfig]"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[broken] is not valid JSON"));
  // Failed EXPECT checks do not leave the test, so this reset is still reached; turning one above
  // into an ASSERT could leave later tests on a deleted folder.
  platform::Resources::SetRoot({});
}

TEST(GameDataBaseTest, KnifeColours) {
  GameDataBase table;
  table.Init();
  const struct {
    int32_t index;
    int r, g, b;
  } cases[] = {{1, 103, 0, 152}, {2, 127, 51, 8},  {3, 111, 31, 29},
               {4, 0, 0, 0},     {5, 255, 242, 0}, {6, 139, 94, 66}};
  // Indices run from 1 to 6. Exact float comparison holds because the expected value uses the same
  // division of a byte by 255 in single precision.
  for (const auto& c : cases) {
    const platform::Color colour = table.GetItemColor(ItemType::Knife, c.index);
    EXPECT_EQ(colour.r, static_cast<float>(c.r) / 255.0f) << c.index;
    EXPECT_EQ(colour.g, static_cast<float>(c.g) / 255.0f) << c.index;
    EXPECT_EQ(colour.b, static_cast<float>(c.b) / 255.0f) << c.index;
    EXPECT_EQ(colour.a, 1.0f) << c.index;
  }
  // Literal values guard against an error shared by the table and the division above: 103 / 255 is
  // about 0.4039.
  EXPECT_FLOAT_EQ(table.GetItemColor(ItemType::Knife, 1).r, 0.40392157f);
  EXPECT_FLOAT_EQ(table.GetItemColor(ItemType::Knife, 5).g, 0.9490196f);
  EXPECT_EQ(table.ItemDateBase.at(ItemType::Knife).size(), 6u);
}

// No Init call is made here, unlike on the local tables: GetInstance must return a filled table,
// and the same one on each call.
TEST(GameDataBaseTest, TheInstanceIsBuiltOnFirstRequest) {
  GameDataBase* table = GameDataBase::GetInstance();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(GameDataBase::GetInstance(), table);
  EXPECT_EQ(table->ItemDateBase.at(ItemType::Knife).size(), 6u);
  const platform::Color black = table->GetItemColor(ItemType::Knife, 4);
  EXPECT_EQ(black.r + black.g + black.b, 0.0f);
  // Knife colour 4 is opaque black. Alpha is what separates it from the transparent result for a
  // missing entry.
  EXPECT_EQ(black.a, 1.0f);
}

TEST(GameDataBaseTest, OutsideTheTableIsTransparentWithAnError) {
  GameDataBase table;
  table.Init();
  // 0 and 7 sit just outside the valid range 1..6, and item type 3 has no colours in the table.
  // The capture is created inside the loop so that the count of one error applies to a single
  // lookup.
  for (const auto& [type, index] :
       {std::pair{ItemType::Knife, 0}, {ItemType::Knife, 7}, {static_cast<ItemType>(3), 1}}) {
    LogCapture log;
    const platform::Color colour = table.GetItemColor(type, index);
    EXPECT_EQ(colour.a, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameDataBase->GetItemColor: no colour for item [" +
                                                  ToText(type) + "] index [" +
                                                  std::to_string(index) + "]"));
  }
}

}  // namespace
}  // namespace game
