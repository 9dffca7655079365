/*
 * Checks how an ads manager turns the events and answers of a simulated ad service into callbacks,
 * ready flags and log lines. Tests move the service's time with Advance, which fixes what has
 * loaded and which ad has finished before they look. The service is reached through static calls
 * and shared by the tests, so they reset it first. Several tests cover ownership: dropped requests
 * and destroyed managers must leave no handlers behind.
 */
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"

namespace game::VeltworksAds {
namespace {

using platform::AdService;
using platform::LogCapture;
using platform::LogLevel;

class AdsManagerTest : public ::testing::Test {
 protected:
  // The manager is a plain member and does not come from Instance(), so the fixture calls
  // OnSingletonCreated itself, after the service has been reset.
  AdsManagerTest() {
    AdService::Reset();
    manager.OnSingletonCreated();
  }
  ~AdsManagerTest() override { AdService::Reset(); }

  // The service loads everything 2 s after its set-up by default.
  void SetUpService() {
    AdService::Initialize();
    AdService::Advance(2);
  }

  LogCapture log;
  AdsManager manager;
};

TEST_F(AdsManagerTest, BannerIsReadyOnlyAfterTheReadyEventAndStatusIsLogged) {
  AdService::Initialize();
  // A status with a height before the ready event does not make banners ready.
  platform::AdBanners::StatusChanged.Raise(90);
  EXPECT_FALSE(manager.BannerIsReady());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnBannerStatusChange(AD Height) : 90"));
  // One second is enough for the ready event; this, not the height raised above, turns the flag
  // on.
  AdService::Advance(1);
  EXPECT_TRUE(manager.BannerIsReady());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnBannerReady"));
  EXPECT_TRUE(manager.ShowBanner());
  EXPECT_EQ(manager.GetBannerHeight(), 150);  // the standard banner of a 1080x1920 screen
  // Advancing by 0 lets no time pass but gives the service a turn to deliver the new banner
  // status.
  AdService::Advance(0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnBannerStatusChange(AD Height) : 150"));
  EXPECT_TRUE(manager.HideBanner());
  EXPECT_FALSE(manager.HideBanner());
  platform::AdBanners::SimulateModalView(true);
  platform::AdBanners::SimulateModalView(false);
  AdService::Advance(0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnBannersModalViewShownEvent"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnBannersModalViewClosedEvent"));
}

TEST_F(AdsManagerTest, VetoedInterstitialNeverAsksTheServiceAndCallsBackOnce) {
  SetUpService();
  int calls = 0;
  AdsManager::ShowInterstitials(
      "end", [&] { ++calls; }, [] { return false; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(AdService::Calls().interstitialReadyQueries, 0);
  EXPECT_EQ(AdService::Calls().interstitialShows, 0);
  AdService::Advance(100);
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsManagerTest, NoReadyInterstitialCallsBackAtOnceAndLogsNothing) {
  AdService::Initialize();  // nothing loaded yet
  int calls = 0;
  AdsManager::ShowInterstitials("end", [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  AdsManager::ShowInterstitials("end");  // no callback, no ad: nothing at all
  AdService::Advance(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(AdService::Calls().interstitialShows, 0);
  EXPECT_EQ(log.Entries().size(), 1u);  // only the service's own set-up line
}

TEST_F(AdsManagerTest, ShownInterstitialCallsBackWhenItIsOver) {
  SetUpService();
  int calls = 0;
  AdsManager::ShowInterstitials(
      "end", [&] { ++calls; }, [] { return true; });
  // The callback belongs to the end of the ad, so it must not have run when the show call returns.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#00ff00>QarnInterstitials.Show</color>"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "<color=#00ff00>QarnInterstitials.Show-end;</color>True"));
  EXPECT_EQ(AdService::Calls().lastPlacement, "end");
  AdService::Advance(AdService::Settings().interstitialSeconds);
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsManagerTest, RewardedVideoFailsThenSucceedsAndStopsListeningAfterSuccess) {
  AdService::Initialize();
  std::vector<bool> results;
  std::vector<bool> states;
  auto task = AdsManager::SubmitShowRVTask(
      "bonus", [&](bool ok) { results.push_back(ok); }, [&](bool s) { states.push_back(s); });
  EXPECT_EQ(AdService::Calls().rewardedShows, 0);  // nothing is shown yet
  task->ShowRV();                                  // no video loaded: fails
  AdService::Advance(0);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  // Both outcomes are logged at Error level, so the check looks there even for the earned video
  // below.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RV回调False"));
  // A failed show leaves the request registered, so the same task can be shown again once a video
  // loads.
  EXPECT_TRUE(task->IsRegistered());

  AdService::Advance(2);  // a video loads: the state callback hears it
  EXPECT_EQ(states, (std::vector<bool>{true}));
  task->ShowRV();
  AdService::Advance(AdService::Settings().rewardedSeconds);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  // Using up the loaded video is a second state change, from true to false, heard before the
  // request stops listening.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RV回调True"));
  EXPECT_FALSE(task->IsRegistered());
  EXPECT_EQ(AdService::Calls().lastPlacement, "bonus");

  AdService::Advance(10);  // the next video loads; the record no longer hears it
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(AdsManagerTest, ADroppedRequestHearsNothingMore) {
  SetUpService();
  int results = 0;
  int states = 0;
  auto task = AdsManager::SubmitShowRVTask(
      "bonus", [&](bool) { ++results; }, [&](bool) { ++states; });
  task->ShowRV();
  // The request goes away while its video is still showing, so neither the result nor a state
  // change may reach the captured counters.
  task.reset();
  AdService::Advance(100);
  EXPECT_EQ(results, 0);
  EXPECT_EQ(states, 0);
  EXPECT_FALSE(platform::AdRewardedVideos::ReadyEvent.HasHandlers());
}

// The owner may drop its request inside the result callback, after a failed or an earned video:
// the record is not touched after it is gone, and nothing of it keeps listening.
TEST_F(AdsManagerTest, TheOwnerMayDropItsRequestInsideTheResult) {
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "earned" : "failed");
    AdService::Reset();
    AdService::Initialize();
    // A video loaded before the show gives true; without one the show fails, so both ways into the
    // callback are covered.
    if (loaded) AdService::Advance(2);
    std::vector<bool> results;
    int states = 0;
    // Declared before the request is made, so that the callback can capture the owner by reference
    // and empty it; ShowRV is called only after the assignment.
    std::unique_ptr<RVEvent> task;
    task = AdsManager::SubmitShowRVTask(
        "bonus",
        [&](bool ok) {
          results.push_back(ok);
          task.reset();
        },
        [&](bool) { ++states; });
    task->ShowRV();
    AdService::Advance(AdService::Settings().rewardedSeconds);
    EXPECT_EQ(results, std::vector<bool>{loaded});
    EXPECT_EQ(task, nullptr);
    EXPECT_FALSE(platform::AdRewardedVideos::ReadyEvent.HasHandlers());
    // The count so far may differ between the two rounds, so only growth after the drop is
    // checked.
    const int heard = states;
    AdService::Advance(10);  // the next video loads: no one hears it
    EXPECT_EQ(states, heard);
  }
}

TEST_F(AdsManagerTest, PromotionEventsOnlyWhenRegistered) {
  EXPECT_FALSE(platform::AdPromotion::ReadyEvent.HasHandlers());
  manager.RegisterPromotionEvents();
  EXPECT_TRUE(platform::AdPromotion::ReadyEvent.HasHandlers());
  SetUpService();
  manager.ShowPromotion();
}

TEST(AdsManagerInstanceTest, TheInstanceListensToBannersFromItsCreation) {
  AdService::Reset();
  LogCapture log;
  // The test does not call OnSingletonCreated; Instance() has to have done that set-up for the
  // ready event to be heard.
  AdsManager* manager = AdsManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(AdsManager::Instance(), manager);
  AdService::Initialize();
  AdService::Advance(1);
  EXPECT_TRUE(manager->BannerIsReady());
  AdService::Reset();
}

TEST(AdsManagerLifetimeTest, ADestroyedManagerLeavesNoHandlers) {
  AdService::Reset();
  {
    AdsManager manager;
    manager.OnSingletonCreated();
    manager.RegisterPromotionEvents();
    // Shows that handlers were there, so their absence after the block is down to the manager's
    // destruction.
    EXPECT_TRUE(platform::AdBanners::Ready.HasHandlers());
  }
  EXPECT_FALSE(platform::AdBanners::Ready.HasHandlers());
  EXPECT_FALSE(platform::AdBanners::StatusChanged.HasHandlers());
  EXPECT_FALSE(platform::AdPromotion::ReadyEvent.HasHandlers());
}

}  // namespace
}  // namespace game::VeltworksAds
