// What the level watcher reports of scene loads and announcements, in the order a caller relies
// on: a level is begun before the steps it announces, and the level a load replaces is finished
// before the next one begins, also when the new scene announces within the frame that loaded it.
#include "game/scene/level_watcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_action.h"
#include "game/flow/level_manager.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

class LevelWatcherTest : public ::testing::Test {
 protected:
  LevelWatcherTest() {
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
    LevelManager::SetLevel(3);
    // An empty scene that, from its second load on, announces Start while it is built.
    host.Engine().Scenes().Register("stub", [this] {
      if (++builds_ > 1) GameAction::GameStep.Raise(GameStep::Start);
    });
    watcher.OnLevelBegun = [this](int32_t level) {
      seen.push_back("begun " + std::to_string(level));
    };
    watcher.OnStepAnnounced = [this](GameStep step) { seen.push_back("step " + ToText(step)); };
    watcher.OnLevelFinished = [this] { seen.push_back("finished"); };
    watcher.OnPhotosReady = [this](const platform::Texture2D&, const platform::Texture2D&) {
      seen.push_back("photos");
    };
  }
  ~LevelWatcherTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  platform::testing::TempFolder folder;
  platform::LogCapture log;
  platform::HeadlessHost host{{.width = 100, .height = 200}};
  LevelWatcher watcher{host.Engine().Scenes()};
  std::vector<std::string> seen;

 private:
  int builds_ = 0;
};

TEST_F(LevelWatcherTest, ALevelBeginsBeforeItsStepsAndEndsBeforeTheNextBegins) {
  watcher.Update();
  EXPECT_TRUE(seen.empty()) << "nothing is loaded yet";
  ASSERT_TRUE(host.LoadScene("stub"));
  watcher.Update();
  GameAction::GameStep.Raise(GameStep::GuideLine);
  host.Step(1);
  watcher.Update();
  EXPECT_FALSE(watcher.HasSteps()) << "a scene without a game manager has no steps to play";

  // The result's next button: the stored level goes up and the scene loads at the frame's end.
  LevelManager::SetLevel(4);
  ASSERT_TRUE(host.Engine().Scenes().RequestLoad("stub"));
  host.Step(1);
  watcher.Update();
  host.Step(1);
  watcher.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"begun 3", "step GuideLine", "finished", "begun 4",
                                            "step Start"}));
}

}  // namespace
}  // namespace game
