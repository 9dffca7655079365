// Ads at breaks in whole levels played by the built-in player: the interstitial card shows
// after the third finished level and at no other time, counts down five seconds before its
// close button shows, and the player closes it and plays on; the banner shows during play.
// With the ads switched off in the settings (through pointer input) no ad shows at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/ad_breaks.h"
#include "game/scene/player_settings.h"
#include "game/scene/settings_panel.h"
#include "game/ui/common_button.h"
#include "platform/ads/ad_service.h"
#include "platform/ui/text.h"
#include "tests/game/scene/home_test_fixture.h"

namespace game {
namespace {

struct Shown {
  std::string kind;
  int level;
  int finished;  // levels finished when it showed
};

class AdBreaksLevelTest : public testing::HomeLevelTest {
 protected:
  AdBreaksLevelTest() {
    subscription_ = AdBreaks::OnAdShown.Subscribe([this](const std::string& kind, int level) {
      shown.push_back({kind, level, AdBreaks::FinishedLevels()});
    });
  }
  ~AdBreaksLevelTest() override { AdBreaks::OnAdShown.Unsubscribe(subscription_); }

  // Plays three short levels in a row (the same step list), watching the card.
  void PlayThreeLevels() {
    int32_t level = 4;
    LevelManager::SetLevel(level);
    ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
    if (before) before();
    everyFrame = [this] {
      const AdBreaks* ads = AdBreaks::Instance();
      if (ads == nullptr || !ads->CardShown()) return;
      ++cardFrames;
      if (ads->countdown && ads->countdown->GetGameObject()->ActiveInHierarchy())
        countdowns.push_back(ads->countdown->GetText());
      if (ads->closeButton->GetGameObject()->ActiveInHierarchy() && closableAt < 0)
        closableAt = cardFrames;
    };
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(PlayToResult()) << "level " << level << " did not reach its result";
      level = SameListAfter(level);
      ASSERT_TRUE(PlayIntoLevel(level)) << "the result's next did not load level " << level;
    }
    everyFrame = nullptr;
  }

  std::vector<Shown> Interstitials() const {
    std::vector<Shown> found;
    for (const Shown& ad : shown) {
      if (ad.kind == "interstitial") found.push_back(ad);
    }
    return found;
  }

  std::vector<Shown> shown;
  std::vector<std::string> countdowns;
  int cardFrames = 0;
  int closableAt = -1;
  std::function<void()> before;

 private:
  platform::SubscriptionId subscription_ = 0;
};

TEST_F(AdBreaksLevelTest, AnInterstitialFollowsTheThirdLevelAndNoOther) {
  ASSERT_NO_FATAL_FAILURE(PlayThreeLevels());
  const std::vector<Shown> interstitials = Interstitials();
  ASSERT_EQ(interstitials.size(), 1u);
  EXPECT_EQ(interstitials[0].finished, 3);
  EXPECT_EQ(interstitials[0].level, 4 + 2 * (SameListAfter(4) - 4));
  // Five seconds of countdown, then the close button, which the player pressed.
  EXPECT_GE(closableAt, 5 * 60);
  EXPECT_LE(closableAt, 5 * 60 + 2);
  ASSERT_FALSE(countdowns.empty());
  EXPECT_EQ(countdowns.front(), "Close in 5");
  EXPECT_EQ(countdowns.back(), "Close in 1");
  EXPECT_FALSE(AdBreaks::Instance()->CardShown());
  // The banner showed during play.
  bool banner = false;
  for (const Shown& ad : shown) banner = banner || ad.kind == "banner";
  EXPECT_TRUE(banner);
  EXPECT_GT(platform::AdBanners::GetAdHeight(), 0);
  ExpectNoErrors();
}

TEST_F(AdBreaksLevelTest, WithAdsSwitchedOffNoAdShows) {
  before = [this] {
    Step(5);
    SettingsPanel* settings = SettingsPanel::Instance();
    ASSERT_NE(settings, nullptr);
    Tap(settings->gearButton->GetGameObject());
    Tap(settings->adsButton->GetGameObject());
    Tap(settings->closeButton->GetGameObject());
    EXPECT_FALSE(settings->IsOpen());
  };
  ASSERT_NO_FATAL_FAILURE(PlayThreeLevels());
  EXPECT_FALSE(PlayerSettings::AdsOn());
  EXPECT_TRUE(Interstitials().empty());
  EXPECT_EQ(cardFrames, 0);
  for (const Shown& ad : shown) ADD_FAILURE() << ad.kind << " shown in level " << ad.level;
  EXPECT_LE(platform::AdBanners::GetAdHeight(), 0);
  ExpectNoErrors();
}

}  // namespace
}  // namespace game
