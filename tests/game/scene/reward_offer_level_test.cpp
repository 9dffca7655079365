// The rewarded video on the result popup, in whole levels played by the built-in player and
// taken up through pointer input: a video watched to the end unlocks the shimmer pigment as a
// sixth swatch in the next level only, which paints like the other pigments; a video that does
// not complete gives nothing; with the ads switched off, or no video ready, nothing is offered.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/content/level_looks.h"
#include "game/flow/game_data_base.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/reward_offer.h"
#include "game/scene/settings_panel.h"
#include "game/steps/microblading_step.h"
#include "game/ui/common_button.h"
#include "game/ui/common_select_button.h"
#include "platform/ads/ad_service.h"
#include "platform/paint/painter.h"
#include "tests/game/scene/home_test_fixture.h"

namespace game {
namespace {

struct Case {
  const char* name;
  bool adsOn;
  bool videoFill;    // the service has a video to offer
  bool videoEarned;  // a video shown plays to the end
  bool offered;      // the popup offers it
  bool unlocked;     // the next level shows the sixth swatch
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const Case kCases[] = {
    {"CompletedVideo", true, true, true, true, true},
    {"VideoThatDoesNotComplete", true, true, false, true, false},
    {"AdsOff", false, true, true, false, false},
    {"NoVideoReady", true, false, true, false, false},
};

class RewardOfferLevelTest : public testing::HomeLevelTest,
                             public ::testing::WithParamInterface<Case> {
 protected:
  RewardOfferLevelTest() {
    subscription_ = AdBreaks::OnAdShown.Subscribe([this](const std::string& kind, int level) {
      if (kind == "rewarded") rewardedIn.push_back(level);
    });
  }
  ~RewardOfferLevelTest() override {
    AdBreaks::OnAdShown.Unsubscribe(subscription_);
    platform::AdService::Reset();
  }

  static MicrobladingStep* Blade() {
    for (const auto& object : platform::World::Current()->Scene().Objects()) {
      if (auto* found = object->GetComponent<MicrobladingStep>()) return found;
    }
    return nullptr;
  }

  // The swatches the colour panel shows, once the microblading step has brought it up.
  std::vector<CommonSelectButton*> ShownSwatches() {
    std::vector<CommonSelectButton*> shown;
    const bool up = PlayUntil([] {
      const MicrobladingStep* blade = Blade();
      return blade != nullptr && blade->m_ColorUIPanel &&
             blade->m_ColorUIPanel->ActiveInHierarchy();
    });
    EXPECT_TRUE(up) << "the colour panel never showed";
    if (!up) return shown;
    for (const auto& object : platform::World::Current()->Scene().Objects()) {
      auto* swatch = object->GetComponent<CommonSelectButton>();
      if (swatch != nullptr && object->ActiveInHierarchy()) shown.push_back(swatch);
    }
    return shown;
  }

  std::vector<int> rewardedIn;

 private:
  platform::SubscriptionId subscription_ = 0;
};

TEST_P(RewardOfferLevelTest, TheShimmerPigmentFollowsOnlyACompletedVideoForOneLevel) {
  const Case& c = GetParam();
  platform::AdService::Reset();
  platform::AdServiceSettings settings;
  settings.rewardedFill = c.videoFill;
  settings.rewardedEarned = c.videoEarned;
  platform::AdService::Configure(settings);

  // The shortest step list with the colour panel.
  int32_t level = 5;
  LevelManager::SetLevel(level);
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  if (!c.adsOn) {
    Step(5);
    SettingsPanel* settingsPanel = SettingsPanel::Instance();
    ASSERT_NE(settingsPanel, nullptr);
    Tap(settingsPanel->gearButton->GetGameObject());
    Tap(settingsPanel->adsButton->GetGameObject());
    Tap(settingsPanel->closeButton->GetGameObject());
  }
  ASSERT_TRUE(PlayToResult()) << "level " << level << " did not reach its result";
  Step(30);  // the popup's show animation
  RewardOffer* offer = RewardOffer::Instance();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->ShimmerThisLevel());
  ASSERT_EQ(offer->Offered(), c.offered);
  EXPECT_EQ(offer->strip->ActiveInHierarchy(), c.offered);
  if (c.offered) {
    Tap(offer->offerButton->GetGameObject());
    EXPECT_TRUE(offer->VideoShowing());
    EXPECT_TRUE(offer->videoCard->ActiveInHierarchy());
    EXPECT_EQ(rewardedIn, std::vector<int>{level});
    for (int i = 0; i < 60 * 10 && offer->VideoShowing(); ++i) Step();
    ASSERT_FALSE(offer->VideoShowing()) << "the video never ended";
    EXPECT_FALSE(offer->videoCard->ActiveInHierarchy());
    EXPECT_EQ(offer->unlocked->ActiveInHierarchy(), c.unlocked);
  } else {
    EXPECT_TRUE(rewardedIn.empty());
  }

  level = SameListAfter(level);
  ASSERT_TRUE(PlayIntoLevel(level)) << "the result's next did not load level " << level;
  std::vector<CommonSelectButton*> swatches = ShownSwatches();
  ASSERT_EQ(swatches.size(), c.unlocked ? 6u : 5u);
  if (!c.unlocked) {
    // The glue logs every video result at error level, as the advertising SDK's glue does.
    ExpectNoErrors("RV回调");
    return;
  }
  // The sixth swatch is the shimmer pigment, and the knife paints with it.
  CommonSelectButton* shimmer = swatches.back();
  EXPECT_EQ(shimmer->m_Index, content::kShimmerPigmentIndex);
  Tap(shimmer->GetGameObject());
  const platform::Color expected =
      GameDataBase::GetInstance()->GetItemColor(ItemType::Knife, content::kShimmerPigmentIndex);
  ASSERT_TRUE(Blade()->m_painter);
  EXPECT_EQ(Blade()->m_painter->BrushColor, expected);
  ASSERT_TRUE(PlayToResult()) << "the rewarded level " << level << " did not reach its result";

  level = SameListAfter(level);
  ASSERT_TRUE(PlayIntoLevel(level)) << "the result's next did not load level " << level;
  EXPECT_EQ(ShownSwatches().size(), 5u) << "the shimmer pigment outlived its level";
  ExpectNoErrors("RV回调");
}

INSTANTIATE_TEST_SUITE_P(Offers, RewardOfferLevelTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace game
