// The advertising service: a local simulation of the publisher's advertising SDK.
//
// It offers the SDK's operations and events (banners, interstitials, rewarded videos,
// promotions) with the SDK's results and callbacks, driven by settings and test hooks. It never
// touches the network and shows nothing: "showing" an ad is a state with a duration.
//
// Time: the service keeps its own clock, moved by AdService::Advance(seconds). When Initialize
// runs while an engine exists, a scene object "AdService" that survives scene loads advances it
// every frame by the unscaled frame time (ads run in real time, whatever the time scale).
// Without an engine, the caller advances it.
//
// Delivery: every event and callback is delivered from Advance, never from inside the call that
// caused it (as the SDK posts them to the main thread); Advance(0) delivers what is due now.
// Handlers run on the main thread in subscription order.
//
// Simulated behaviour:
//   Initialize      loads, after the configured delays: banners (banners-ready event),
//                   an interstitial, a rewarded video (ready event true) and the promotion
//                   (ready event true). Each kind loads only while its fill setting is on.
//   banners         Show() succeeds once banners are ready: a status event with the banner height
//                   follows; Hide() succeeds while shown: a status event with 0 follows. With
//                   bannerHeight 0 the height is a phone's standard banner for the screen at the
//                   moment of Show: 50 dp tall on a portrait screen and 32 dp on a landscape one,
//                   where a dp is the screen's shorter side / 360 pixels (150 px on 1080x1920).
//   interstitials   IsReady() while one is loaded and none is showing. Show() starts it and the
//                   completion callback runs after interstitialSeconds; the next one loads after
//                   interstitialLoadSeconds more. A Show() that cannot start returns false and
//                   still runs the callback (at the next delivery), so no caller waits forever.
//   rewarded videos Show() of a ready video: ready event false, then after rewardedSeconds the
//                   result (rewardedEarned), then reloading. Without a ready video, Show() returns
//                   false and the result false follows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/events/event.h"

namespace platform {

struct AdServiceSettings {
  bool bannerFill = true;
  double bannerLoadSeconds = 1.0;
  // Pixels, reported by the status event while a banner shows; 0: the standard banner for the
  // screen (see banners above).
  int bannerHeight = 0;

  bool interstitialFill = true;
  double interstitialLoadSeconds = 2.0;
  double interstitialSeconds = 3.0;  // from Show to the completion callback

  bool rewardedFill = true;
  double rewardedLoadSeconds = 2.0;
  double rewardedSeconds = 5.0;  // from Show to the result
  bool rewardedEarned = true;    // the result of a video watched to the end

  bool promotionFill = true;
  double promotionLoadSeconds = 2.0;
};

// Counts of the calls the game made, for tests.
struct AdServiceCalls {
  int initialize = 0;
  int bannerShows = 0;
  int bannerHides = 0;
  int interstitialReadyQueries = 0;
  int interstitialShows = 0;
  int rewardedShows = 0;
  std::string lastPlacement;
};

class AdService {
 public:
  AdService() = delete;

  // The core set-up; later calls do nothing.
  static void Initialize();
  static bool IsInitialized();

  // Settings apply to what is loaded or shown from then on.
  static void Configure(const AdServiceSettings& settings);
  static const AdServiceSettings& Settings();

  // Moves the service's clock and delivers every event and callback that is due.
  static void Advance(double seconds);
  static double Now();

  // Test hooks.
  // Back to a fresh process: not set up, default settings, no handlers, nothing pending.
  static void Reset();
  static const AdServiceCalls& Calls();
};

class AdBanners {
 public:
  AdBanners() = delete;

  // The banner height in pixels, 0 or less when no banner shows.
  static inline Event<int> StatusChanged;
  static inline Event<> Ready;
  static inline Event<> ModalViewShown;
  static inline Event<> ModalViewClosed;

  static bool Show();
  static bool Hide();
  static int GetAdHeight();

  // Test hooks: the player opens or closes the banner's full-screen view.
  static void SimulateModalView(bool shown);
};

class AdInterstitials {
 public:
  AdInterstitials() = delete;

  static bool IsReady();
  static bool Show(std::string_view placement, std::function<void()> onComplete);

  // Test hook: an interstitial is loaded (or lost) at once.
  static void SetReady(bool ready);
};

class AdRewardedVideos {
 public:
  AdRewardedVideos() = delete;

  // Availability of a rewarded video.
  static inline Event<bool> ReadyEvent;

  static bool IsReady();
  static bool Show(std::string_view placement, std::function<void(bool)> onResult);

  // Test hook: a video becomes available (or not); the ready event follows.
  static void SetAvailable(bool available);
};

class AdPromotion {
 public:
  AdPromotion() = delete;

  static inline Event<bool> ReadyEvent;
};

}  // namespace platform
