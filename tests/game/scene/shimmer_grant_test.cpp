// The shimmer pigment's reward goes to the next level played with a colour panel, survives a
// restart in that level, and is gone from the level after; damaged stored values read as none.
#include "game/scene/shimmer_grant.h"

#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

class ShimmerGrantTest : public ::testing::Test {
 protected:
  ShimmerGrantTest() {
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
  }
  ~ShimmerGrantTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }
  platform::testing::TempFolder folder;
};

TEST_F(ShimmerGrantTest, TheNextLevelWithAPanelTakesTheRewardForItselfOnly) {
  // One run: levels as they start, and where a video was completed.
  struct Start {
    int level;
    bool hasPanel;
    bool earnsAVideo;  // a completed video in this level, after its start
    bool restart;      // the app restarts before this start
    bool shows;
  };
  const Start run[] = {
      {3, true, false, false, false},   // nothing earned yet
      {3, true, true, true, false},     // played again; the video is watched in it
      {4, false, false, false, false},  // no colour panel: the reward waits
      {5, true, false, false, true},    // the next level with a panel takes it
      {5, true, true, true, true},      // restarted, it is still the rewarded level; earns again
      {6, true, false, false, true},    // the second reward
      {7, true, false, true, false},    // gone after its level
      {8, true, false, false, false},
  };
  for (const Start& start : run) {
    if (start.restart) platform::PlayerPrefs::Reopen();
    EXPECT_EQ(ShimmerGrant::StartLevel(start.level, start.hasPanel), start.shows)
        << "level " << start.level;
    if (start.earnsAVideo) ShimmerGrant::Earn(start.level);
  }
}

TEST_F(ShimmerGrantTest, ADamagedStoredLevelReadsAsNoneWithAWarning) {
  for (const char* key : {ShimmerGrant::kEarnedKey, ShimmerGrant::kLevelKey}) {
    platform::PlayerPrefs::SetInt(key, -3);
    platform::LogCapture log;
    EXPECT_FALSE(ShimmerGrant::StartLevel(9, true)) << key;
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1) << key;
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, key)) << key;
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(key)) << key;
  }
}

}  // namespace
}  // namespace game
