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
    options.size = {240, 427};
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
  // The recording keeps the stored level it started from; replayed from another one it is
  // refused before anything plays.
  EXPECT_NE(ReadAll(recorded.recordPath).find("\nstart-level 4\n"), std::string::npos);
  Options elsewhere = Run("elsewhere");
  elsewhere.dataDir = DataFolder("elsewhere_data", 1).string();
  elsewhere.replayPath = recorded.recordPath;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunAutoplay(elsewhere), 2);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("--replay " + recorded.recordPath +
                         ": the recording was made from stored level 4, this run starts from "
                         "level 1 (replay with a --data-dir whose stored level is 4)"),
            std::string::npos)
      << printed;
  EXPECT_FALSE(fs::exists(fs::path(elsewhere.outDir) / "report.json"));

  // The finished level was stored in the run's own data folder, nowhere else.
  platform::App::SetDataRoot(recorded.dataDir);
  platform::PlayerPrefs::Reopen();
  EXPECT_EQ(game::LevelManager::Level(), kShortLevel + 1);
  EXPECT_EQ(game::rating::BestStars::Get(kShortLevel), 3) << "the best stars are kept";
}

// A replay that runs out before its level ends stops the run: the message says why, and the
// report counts it as an error of the level and of the run.
TEST_F(AutoplayRunTest, AReplayThatRunsOutStopsTheRunAndCountsAnError) {
  // Version 1 recordings know no start level, so this one of level 4 is played from level 1.
  std::ofstream(temp / "old.rec") << "browsalon pointer recording 1\nscreen 240 427\nseed 5\n"
                                     "levels 1\n30 down 50 90\n31 up 50 90\nend 2\n";
  PointerRecording empty(RecordingHeader{2, 240, 427, 5, 1, 1});
  std::string error;
  ASSERT_TRUE(empty.Save(temp / "empty.rec", error)) << error;
  struct Case {
    const char* recording;
    const char* message;
  };
  const Case cases[] = {
      {"old.rec",
       "the recording ended at frame 31 but level 1 had not finished; a replay must start from "
       "the stored level the recorded run started from"},
      {"empty.rec", "the recording holds no pointer events but level 1 had not finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recording);
    Options options = Run(std::string("out_") + c.recording);
    options.dataDir = DataFolder(std::string("data_") + c.recording, 1).string();
    options.replayPath = (temp / c.recording).string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunAutoplay(options), 1);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("browsalon: --replay " + options.replayPath + ": " + c.message),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("frame -1"), std::string::npos) << printed;
    const nlohmann::json report =
        nlohmann::json::parse(ReadAll(fs::path(options.outDir) / "report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_FALSE(report["finished"].get<bool>());
    EXPECT_EQ(report["errors"].get<int>(), 1) << report.dump();
    EXPECT_EQ(report["levels"][0]["errors"].get<int>(), 1) << report.dump();
    EXPECT_FALSE(report["levels"][0]["finished"].get<bool>());
  }
}

// A report that cannot be written fails the run, and the reason the log gives reaches the
// console before the message that names the file.
TEST_F(AutoplayRunTest, AReportThatCannotBeWrittenShowsWhy) {
  Options options = Run("out");
  options.dataDir = DataFolder("data", kShortLevel).string();
  fs::create_directories(fs::path(options.outDir) / "report.json");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunAutoplay(options), 1);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  const std::string report = (fs::path(options.outDir) / "report.json").string();
  const size_t reason = printed.find("[error] WriteFileAtomically: can NOT write [" + report +
                                     "]: renaming the temp file failed: Is a directory");
  const size_t message = printed.find("browsalon: cannot write the run report " + report);
  ASSERT_NE(reason, std::string::npos) << printed;
  ASSERT_NE(message, std::string::npos) << printed;
  EXPECT_LT(reason, message) << printed;
  // The level itself was played and its files written.
  EXPECT_TRUE(fs::exists(fs::path(options.outDir) / "level4_after.png"));
}

TEST_F(AutoplayRunTest, BadFoldersAndRecordingsStopTheRunWithAMessage) {
  std::ofstream(temp / "file") << "not a folder";
  fs::create_directories(temp / "folder.rec");
  std::ofstream(temp / "truncated.rec") << "browsalon pointer recording 1\nscreen 240 427\nseed 5\n"
                                           "levels 1\n3 down 10 10\n";
  PointerRecording other(RecordingHeader{1, 540, 960, 5, 1});
  std::string error;
  ASSERT_TRUE(other.Save(temp / "other_screen.rec", error)) << error;
  PointerRecording later(RecordingHeader{2, 240, 427, 5, 1, 3});
  ASSERT_TRUE(later.Save(temp / "level3.rec", error)) << error;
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
      {"recording into a folder",
       [](Options& o, const fs::path& t) { o.recordPath = (t / "folder.rec").string(); },
       "--record /folder.rec: is a folder, not a file"},
      {"recording under a file",
       [](Options& o, const fs::path& t) { o.recordPath = (t / "file" / "run.rec").string(); },
       "--record /file/run.rec: its folder /file: exists and is not a folder"},
      {"truncated recording",
       [](Options& o, const fs::path& t) { o.replayPath = (t / "truncated.rec").string(); },
       "--replay /truncated.rec:6: the file ends before its 'end COUNT' line"},
      {"missing recording",
       [](Options& o, const fs::path& t) { o.replayPath = (t / "absent.rec").string(); },
       "--replay /absent.rec: no such file"},
      {"recording of another screen",
       [](Options& o, const fs::path& t) { o.replayPath = (t / "other_screen.rec").string(); },
       "the recording was made on a 540x960 screen"},
      {"recording from another stored level",
       [](Options& o, const fs::path& t) { o.replayPath = (t / "level3.rec").string(); },
       "the recording was made from stored level 3, this run starts from level 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options options = Run(std::string("out_") + c.name);
    c.change(options, temp.Path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunAutoplay(options), 2);
    std::string printed = ::testing::internal::GetCapturedStderr();
    // The messages name the files in full: shorten them to what lies under the test's folder.
    for (size_t at; (at = printed.find(temp.Path().string())) != std::string::npos;) {
      printed.erase(at, temp.Path().string().size());
    }
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(fs::path(options.outDir) / "report.json"));
  }
}

}  // namespace
}  // namespace app
