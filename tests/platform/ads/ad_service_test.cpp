/*
 * Runs the simulated ad service on a hand-moved clock: Initialize starts the loads, Advance moves
 * time and delivers events and results, and the fixture writes the events it hears into a journal
 * that the tests compare. Calls such as Show answer at once with whether they could start, while
 * their callbacks wait for a later Advance. The service is static, so settings, loads and
 * subscriptions are shared state that has to be reset around each test. The last test leaves the
 * clock to the engine instead.
 */
#include "platform/ads/ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Loads take 1 s for banners and 2 s for interstitials and rewarded videos, which then play for 3
// s and 5 s. The tests' Advance amounts are built on these numbers.
class AdServiceTest : public ::testing::Test {
 protected:
  AdServiceTest() {
    // Clears whatever an earlier test left in the static service before the settings go in.
    AdService::Reset();
    AdServiceSettings settings;
    settings.bannerLoadSeconds = 1;
    settings.bannerHeight = 50;
    settings.interstitialLoadSeconds = 2;
    settings.interstitialSeconds = 3;
    settings.rewardedLoadSeconds = 2;
    settings.rewardedSeconds = 5;
    AdService::Configure(settings);
    AdBanners::StatusChanged.Subscribe(
        [this](int h) { journal.push_back("status " + std::to_string(h)); });
    AdBanners::Ready.Subscribe([this] { journal.push_back("banners ready"); });
    AdRewardedVideos::ReadyEvent.Subscribe(
        [this](bool r) { journal.push_back(std::string("rv ready ") + (r ? "true" : "false")); });
    AdPromotion::ReadyEvent.Subscribe([this](bool) { journal.push_back("promotion ready"); });
  }
  // The destructor body runs before the members are destroyed, so `journal`, which the subscribed
  // lambdas write to through `this`, still exists during the reset.
  ~AdServiceTest() override { AdService::Reset(); }

  LogCapture log;
  std::vector<std::string> journal;
};

TEST_F(AdServiceTest, NothingLoadsOrShowsBeforeTheSetUp) {
  // 100 s is far beyond the configured delays, so an empty journal shows that time alone starts no
  // load.
  AdService::Advance(100);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(AdBanners::Show());
  EXPECT_FALSE(AdInterstitials::IsReady());
  EXPECT_FALSE(AdRewardedVideos::IsReady());
}

TEST_F(AdServiceTest, SetUpLoadsEachKindAfterItsDelay) {
  AdService::Initialize();
  // The second call is counted but starts no second load: the journal below holds one \"banners
  // ready\" after 1 s.
  AdService::Initialize();
  EXPECT_EQ(AdService::Calls().initialize, 2);
  AdService::Advance(0.5);
  EXPECT_TRUE(journal.empty());
  AdService::Advance(0.5);
  EXPECT_EQ(journal, (std::vector<std::string>{"banners ready"}));
  EXPECT_FALSE(AdInterstitials::IsReady());
  AdService::Advance(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"banners ready", "rv ready true", "promotion ready"}));
  // Interstitials have no entry in the journal, so their readiness is polled.
  EXPECT_TRUE(AdInterstitials::IsReady());
  EXPECT_TRUE(AdRewardedVideos::IsReady());
}

TEST_F(AdServiceTest, BannerStatusCarriesTheHeightWhenShownAndZeroWhenHidden) {
  AdService::Initialize();
  EXPECT_FALSE(AdBanners::Show());  // not loaded yet
  AdService::Advance(1);
  // Nothing is shown yet, so there is nothing to hide and the call reports false.
  EXPECT_FALSE(AdBanners::Hide());
  EXPECT_TRUE(AdBanners::Show());
  EXPECT_EQ(AdBanners::GetAdHeight(), 50);
  // Delivered later, never inside the call.
  EXPECT_EQ(journal.size(), 1u);
  // Advancing by zero delivers what is queued without moving the clock.
  AdService::Advance(0);
  EXPECT_EQ(journal.back(), "status 50");
  EXPECT_TRUE(AdBanners::Hide());
  AdService::Advance(0);
  EXPECT_EQ(journal.back(), "status 0");
  EXPECT_EQ(AdBanners::GetAdHeight(), 0);
}

// Without a set height the banner is a phone's standard one for the screen at the moment it
// shows, so a landscape window does not lose a third of its height to the strip.
TEST_F(AdServiceTest, AnUnsetBannerHeightIsTheStandardBannerOfTheScreen) {
  // Starts from the current settings so that only the height changes and the load delays stay as
  // the fixture set them.
  AdServiceSettings settings = AdService::Settings();
  settings.bannerHeight = 0;
  AdService::Configure(settings);
  AdService::Initialize();
  AdService::Advance(1);
  EXPECT_TRUE(AdBanners::Show());
  EXPECT_EQ(AdBanners::GetAdHeight(), 150);  // no engine: the 1080x1920 screen
  EXPECT_TRUE(AdBanners::Hide());
  struct Case {
    int width, height, banner;
  };
  // Made only now, because the height above had to be taken without an engine.
  HeadlessHost host({.width = 540, .height = 960});
  // In portrait the height is 5/36 of the width: 540 gives 75, and 1125 gives 156.25, expected as
  // 156. The landscape screen has the same shorter side as the first case but gets a lower strip
  // of 48.
  for (const Case& c : {Case{540, 960, 75}, Case{960, 540, 48}, Case{1125, 2436, 156}}) {
    host.SetScreenSize(c.width, c.height);
    EXPECT_TRUE(AdBanners::Show());
    EXPECT_EQ(AdBanners::GetAdHeight(), c.banner) << c.width << "x" << c.height;
    AdService::Advance(0);
    EXPECT_EQ(journal.back(), "status " + std::to_string(c.banner));
    EXPECT_TRUE(AdBanners::Hide());
  }
}

TEST_F(AdServiceTest, NoFillMeansNoReadyEvents) {
  AdServiceSettings settings = AdService::Settings();
  settings.bannerFill = settings.rewardedFill = settings.interstitialFill = settings.promotionFill =
      false;
  AdService::Configure(settings);
  AdService::Initialize();
  AdService::Advance(10);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(AdBanners::Show());
  EXPECT_FALSE(AdInterstitials::IsReady());
}

TEST_F(AdServiceTest, InterstitialCompletesAfterItsDurationThenReloads) {
  AdService::Initialize();
  AdService::Advance(2);
  int completed = 0;
  EXPECT_TRUE(AdInterstitials::Show("level_end", [&] { ++completed; }));
  EXPECT_EQ(AdService::Calls().lastPlacement, "level_end");
  EXPECT_FALSE(AdInterstitials::IsReady());
  // Stops just short of the 3 s duration; the next 0.1 s completes it. Reloading starts from there
  // and takes another 2 s.
  AdService::Advance(2.9);
  EXPECT_EQ(completed, 0);
  AdService::Advance(0.1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(AdInterstitials::IsReady());
  AdService::Advance(2);
  EXPECT_TRUE(AdInterstitials::IsReady());
}

TEST_F(AdServiceTest, InterstitialThatCannotStartStillCompletes) {
  AdService::Initialize();
  int completed = 0;
  // A caller waiting for the callback must not hang, so it comes even when nothing was loaded,
  // though not inside Show.
  EXPECT_FALSE(AdInterstitials::Show("x", [&] { ++completed; }));
  EXPECT_EQ(completed, 0);
  AdService::Advance(0);
  EXPECT_EQ(completed, 1);
  // A null callback is allowed; the Advance after it has to get through without calling one.
  EXPECT_FALSE(AdInterstitials::Show("x", nullptr));
  AdService::Advance(0);
}

TEST_F(AdServiceTest, RewardedVideoReportsAvailabilityAndItsResult) {
  AdService::Initialize();
  AdService::Advance(2);
  std::vector<bool> results;
  journal.clear();
  EXPECT_TRUE(AdRewardedVideos::Show("bonus", [&](bool ok) { results.push_back(ok); }));
  // Starting the video uses it up, so listeners hear that none is available until the reload 2 s
  // after its end.
  AdService::Advance(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"rv ready false"}));
  AdService::Advance(5);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  AdService::Advance(2);
  EXPECT_EQ(journal.back(), "rv ready true");

  AdServiceSettings settings = AdService::Settings();
  settings.rewardedEarned = false;
  // Takes effect on the running service without another set-up: the next video plays its 5 s and
  // reports false.
  AdService::Configure(settings);
  EXPECT_TRUE(AdRewardedVideos::Show("bonus", [&](bool ok) { results.push_back(ok); }));
  AdService::Advance(5);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(AdServiceTest, RewardedVideoWithoutAVideoFails) {
  AdService::Initialize();
  std::vector<bool> results;
  EXPECT_FALSE(AdRewardedVideos::Show("bonus", [&](bool ok) { results.push_back(ok); }));
  AdService::Advance(0);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  // Makes a video available at once, without waiting out the 2 s load.
  AdRewardedVideos::SetAvailable(true);
  AdService::Advance(0);
  EXPECT_EQ(journal.back(), "rv ready true");
  EXPECT_TRUE(AdRewardedVideos::IsReady());
}

TEST_F(AdServiceTest, ModalViewHooks) {
  int shown = 0, closed = 0;
  AdBanners::ModalViewShown.Subscribe([&] { ++shown; });
  AdBanners::ModalViewClosed.Subscribe([&] { ++closed; });
  AdBanners::SimulateModalView(true);
  AdBanners::SimulateModalView(false);
  // Both changes were queued before this one Advance, and each is still delivered once; the
  // closing does not cancel the showing.
  AdService::Advance(0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdServiceTest, TheEngineAdvancesTheServiceInRealTimeAcrossSceneLoads) {
  HeadlessHost host({.timeStep = 0.25f});
  host.Engine().Scenes().Register("empty", [] {});
  AdService::Initialize();
  // With game time stopped, four steps of 0.25 s still bring the banner at 1 s, so the service
  // runs on unscaled time. Four more after the scene load reach 2 s and add the other two entries.
  Time::SetTimeScale(0);
  host.Step(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"banners ready"}));
  host.LoadScene("empty");
  host.Step(4);
  EXPECT_EQ(journal.size(), 3u);
  // The scale is static and would otherwise stay at 0 for later tests.
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace platform
