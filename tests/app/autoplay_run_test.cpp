// The headless autoplay run end to end: a recorded run and its replay give the same photos byte
// for byte; bad folders and bad recordings stop the run with a message before anything plays.
#include "app/autoplay_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/pointer_recording.h"
#include "game/flow/level_manager.h"
#include "game/rating/best_stars.h"
#include "nlohmann/json.hpp"
#include "platform/app/app.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

// The short level [Start, Culling, Final] keeps a whole run to a few hundred frames.
constexpr int kShortLevel = 4;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AutoplayRunTest : public ::testing::Test {
 protected:
  ~AutoplayRunTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  // A data folder whose stored level is `level`.
  fs::path DataFolder(const std::string& name, int level) {
    const fs::path dir = temp / name;
    platform::App::SetDataRoot(dir);
    platform::PlayerPrefs::Reopen();
    game::LevelManager::SetLevel(level);
    platform::PlayerPrefs::Save();
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
    return dir;
  }

  Options Run(const std::string& name) const {
    Options options;
    options.headless = options.autoplay = true;
    options.levels = 1;
    options.size = {108, 192};
    options.seed = 5;
    options.outDir = (temp / name).string();
    return options;
  }

  TempFolder temp;
};

TEST_F(AutoplayRunTest, AReplayGivesTheRecordedRunsPhotosByteForByte) {
  Options recorded = Run("recorded");
  recorded.dataDir = DataFolder("recorded_data", kShortLevel).string();
  recorded.recordPath = (temp / "run.rec").string();
  ASSERT_EQ(RunAutoplay(recorded), 0);

  Options replayed = Run("replayed");
  replayed.dataDir = DataFolder("replayed_data", kShortLevel).string();
  replayed.replayPath = recorded.recordPath;
  ASSERT_EQ(RunAutoplay(replayed), 0);

  const nlohmann::json report =
      nlohmann::json::parse(ReadAll(fs::path(recorded.outDir) / "report.json"), nullptr, false);
  ASSERT_TRUE(report.is_object());
  EXPECT_TRUE(report["finished"].get<bool>());
  EXPECT_EQ(report["errors"].get<int>(), 0);
  const nlohmann::json& level = report["levels"][0];
  EXPECT_EQ(level["level"].get<int>(), kShortLevel);
  std::vector<std::string> steps;
  for (const auto& step : level["steps"]) steps.push_back(step["step"].get<std::string>());
  EXPECT_EQ(steps, (std::vector<std::string>{"Start", "Culling", "Final"}));
  ASSERT_EQ(level["photos"].size(), 2u);
  EXPECT_EQ(level["screenshots"].size(), 3u);
  // The level's rating: the built-in player's careful shaving earns every star.
  EXPECT_EQ(level["stars"].get<int>(), 3) << level.dump();
  ASSERT_TRUE(level["scores"].contains("Culling")) << level.dump();
  EXPECT_EQ(level["scores"].size(), 1u) << "only the steps the level ran are scored";
  for (const auto& file : level["photos"]) {
    const std::string name = file.get<std::string>();
    const std::string original = ReadAll(fs::path(recorded.outDir) / name);
    EXPECT_FALSE(original.empty()) << name;
    EXPECT_EQ(original, ReadAll(fs::path(replayed.outDir) / name)) << name;
  }
  EXPECT_NE(ReadAll(fs::path(recorded.outDir) / "level4_before.png"),
            ReadAll(fs::path(recorded.outDir) / "level4_after.png"));
  // Replayed from another stored level, the recording runs out before the level ends: the run
  // says so and fails instead of waiting out the level's timeout.
  Options elsewhere = Run("elsewhere");
  elsewhere.dataDir = DataFolder("elsewhere_data", 1).string();
  elsewhere.replayPath = recorded.recordPath;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunAutoplay(elsewhere), 1);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("a replay must start from the stored level"), std::string::npos)
      << printed;

  // The finished level was stored in the run's own data folder, nowhere else.
  platform::App::SetDataRoot(recorded.dataDir);
  platform::PlayerPrefs::Reopen();
  EXPECT_EQ(game::LevelManager::Level(), kShortLevel + 1);
  EXPECT_EQ(game::rating::BestStars::Get(kShortLevel), 3) << "the best stars are kept";
}

TEST_F(AutoplayRunTest, BadFoldersAndRecordingsStopTheRunWithAMessage) {
  std::ofstream(temp / "file") << "not a folder";
  std::ofstream(temp / "truncated.rec") << "browsalon pointer recording 1\nscreen 108 192\nseed 5\n"
                                           "levels 1\n3 down 10 10\n";
  PointerRecording other(RecordingHeader{1, 540, 960, 5, 1});
  std::string error;
  ASSERT_TRUE(other.Save(temp / "other_screen.rec", error)) << error;
  struct Case {
    const char* name;
    void (*change)(Options&, const fs::path&);
    const char* message;
  };
  const Case cases[] = {
      {"output folder is a file",
       [](Options& o, const fs::path& t) { o.outDir = (t / "file").string(); }, "--out"},
      {"data folder under a file",
       [](Options& o, const fs::path& t) { o.dataDir = (t / "file" / "data").string(); },
       "--data-dir"},
      {"truncated recording",
       [](Options& o, const fs::path& t) { o.replayPath = (t / "truncated.rec").string(); },
       "truncated.rec"},
      {"missing recording",
       [](Options& o, const fs::path& t) { o.replayPath = (t / "absent.rec").string(); },
       "absent.rec"},
      {"recording of another screen",
       [](Options& o, const fs::path& t) { o.replayPath = (t / "other_screen.rec").string(); },
       "540x960"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options options = Run(std::string("out_") + c.name);
    c.change(options, temp.Path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunAutoplay(options), 2);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
  }
}

}  // namespace
}  // namespace app
