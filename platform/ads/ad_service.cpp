/*
 * Runs the ad simulation as a queue of timed actions over one shared state. Calls such as Show and
 * Hide change that state at once and queue the event or callback with After; Advance moves the
 * clock and runs what is due. Initialize queues the first loads, and an ad that finishes queues
 * the load of the next one. The state has no lock, so all calls belong on one thread.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/screen.h"

namespace platform {
namespace {

// Advances the service's clock in real time while the engine runs.
class AdServiceDriver : public Behaviour {
 protected:
  void Update() override { AdService::Advance(Time::UnscaledDeltaTime()); }
};

// An action waiting for its time. `at` is an absolute time on the service's clock, and `order`
// keeps actions due at the same time in the order they were queued.
struct Pending {
  double at;
  uint64_t order;
  std::function<void()> action;
};

struct ServiceState {
  AdServiceSettings settings;
  AdServiceCalls calls;
  bool initialized = false;
  double now = 0.0;
  uint64_t nextOrder = 0;
  std::vector<Pending> pending;
  Handle<GameObject> driver;

  bool bannersReady = false;
  bool bannerShowing = false;
  // Fixed when the banner is shown, so GetAdHeight keeps agreeing with the status event even if
  // the screen or the settings change meanwhile.
  int bannerShownHeight = 0;
  bool interstitialReady = false;
  bool interstitialShowing = false;
  bool rewardedReady = false;
  bool rewardedShowing = false;
};

// A phone's standard banner in pixels for the current screen: 50 dp on a portrait screen, 32 dp
// on a landscape one, a dp being the shorter side / 360 pixels; 150 px when no screen is known.
int StandardBannerHeight() {
  const int width = Screen::Width(), height = Screen::Height();
  if (width <= 0 || height <= 0) return 150;
  const float dp = static_cast<float>(std::min(width, height)) / 360.0f;
  // 1080x1920 gives dp = 3 and 50 * 3 = 150 px; 1920x1080 gives 32 * 3 = 96 px. A square screen
  // counts as portrait.
  return static_cast<int>(std::lround((width > height ? 32.0f : 50.0f) * dp));
}

ServiceState& State() {
  static ServiceState state;
  return state;
}

// Queues an action and never runs it here, even with no delay. A negative delay counts as zero, so
// the action is due at the next Advance.
void After(double seconds, std::function<void()> action) {
  ServiceState& s = State();
  s.pending.push_back(Pending{s.now + std::max(0.0, seconds), s.nextOrder++, std::move(action)});
}

void LoadInterstitial(double delay) {
  After(delay, [] {
    // The fill setting is read when the load ends, not when it is queued, so a Configure in
    // between decides the outcome.
    if (State().settings.interstitialFill) State().interstitialReady = true;
  });
}

void LoadRewarded(double delay) {
  After(delay, [] {
    ServiceState& s = State();
    // A video made available by SetAvailable during the load has already queued its event;
    // returning here avoids a second one.
    if (!s.settings.rewardedFill || s.rewardedReady) return;
    s.rewardedReady = true;
    AdRewardedVideos::ReadyEvent.Raise(true);
  });
}

void AttachDriver() {
  ServiceState& s = State();
  if (s.driver || Engine::Current() == nullptr) return;
  GameObject* go = GameObject::Create("AdService");
  go->AddComponent<AdServiceDriver>();
  go->DontDestroyOnLoad();
  s.driver = go;
}

}  // namespace

void AdService::Initialize() {
  ServiceState& s = State();
  ++s.calls.initialize;
  // Comes before the early return so that a repeated call can still attach the driver if no engine
  // existed the first time.
  AttachDriver();
  if (s.initialized) return;
  s.initialized = true;
  Log::Info("AdService: simulated advertising service set up; it never touches the network.");
  After(s.settings.bannerLoadSeconds, [] {
    ServiceState& st = State();
    if (!st.settings.bannerFill || st.bannersReady) return;
    st.bannersReady = true;
    AdBanners::Ready.Raise();
  });
  LoadInterstitial(s.settings.interstitialLoadSeconds);
  LoadRewarded(s.settings.rewardedLoadSeconds);
  After(s.settings.promotionLoadSeconds, [] {
    if (State().settings.promotionFill) AdPromotion::ReadyEvent.Raise(true);
  });
}

bool AdService::IsInitialized() {
  return State().initialized;
}

void AdService::Configure(const AdServiceSettings& settings) {
  State().settings = settings;
}

const AdServiceSettings& AdService::Settings() {
  return State().settings;
}

// The clock jumps to its new time before anything runs, so actions queued by an action count from
// there. An interstitial shown at 2 s is due at 5 s; after a single Advance(10) the clock reads 12
// and the reload is due at 14, not 7. Zero-delay actions queued on the way run in the same call,
// and a negative step does not turn the clock back.
void AdService::Advance(double seconds) {
  ServiceState& s = State();
  if (seconds > 0) s.now += seconds;
  while (true) {
    auto due = std::min_element(s.pending.begin(), s.pending.end(),
                                [](const Pending& a, const Pending& b) {
                                  return a.at != b.at ? a.at < b.at : a.order < b.order;
                                });
    if (due == s.pending.end() || due->at > s.now) return;
    // Taken out before it runs: the action may schedule more, which reallocates the list.
    std::function<void()> action = std::move(due->action);
    s.pending.erase(due);
    action();
  }
}

double AdService::Now() {
  return State().now;
}

void AdService::Reset() {
  ServiceState& s = State();
  if (s.driver) DestroyImmediate(s.driver.Get());
  // Drops the queue and the call counts too. The events are static members outside this state, so
  // their handlers are cleared one by one below.
  s = ServiceState{};
  AdBanners::StatusChanged.Clear();
  AdBanners::Ready.Clear();
  AdBanners::ModalViewShown.Clear();
  AdBanners::ModalViewClosed.Clear();
  AdRewardedVideos::ReadyEvent.Clear();
  AdPromotion::ReadyEvent.Clear();
}

const AdServiceCalls& AdService::Calls() {
  return State().calls;
}

bool AdBanners::Show() {
  ServiceState& s = State();
  ++s.calls.bannerShows;
  if (!s.initialized || !s.bannersReady) return false;
  // Repeating Show succeeds without a second status event, though the call is still counted.
  if (s.bannerShowing) return true;
  s.bannerShowing = true;
  const int height = s.settings.bannerHeight > 0 ? s.settings.bannerHeight : StandardBannerHeight();
  s.bannerShownHeight = height;
  After(0, [height] { StatusChanged.Raise(height); });
  return true;
}

bool AdBanners::Hide() {
  ServiceState& s = State();
  ++s.calls.bannerHides;
  if (!s.bannerShowing) return false;
  s.bannerShowing = false;
  After(0, [] { StatusChanged.Raise(0); });
  return true;
}

int AdBanners::GetAdHeight() {
  const ServiceState& s = State();
  return s.bannerShowing ? s.bannerShownHeight : 0;
}

void AdBanners::SimulateModalView(bool shown) {
  After(0, [shown] {
    if (shown) {
      ModalViewShown.Raise();
    } else {
      ModalViewClosed.Raise();
    }
  });
}

bool AdInterstitials::IsReady() {
  ServiceState& s = State();
  ++s.calls.interstitialReadyQueries;
  return s.initialized && s.interstitialReady && !s.interstitialShowing;
}

bool AdInterstitials::Show(std::string_view placement, std::function<void()> onComplete) {
  ServiceState& s = State();
  ++s.calls.interstitialShows;
  s.calls.lastPlacement = std::string(placement);
  // Tests the fields directly, because IsReady would add to the count of the game's own queries.
  if (!s.initialized || !s.interstitialReady || s.interstitialShowing) {
    After(0, [onComplete = std::move(onComplete)] {
      if (onComplete) onComplete();
    });
    return false;
  }
  s.interstitialReady = false;
  s.interstitialShowing = true;
  After(s.settings.interstitialSeconds, [onComplete = std::move(onComplete)] {
    // The ad is closed and its reload queued before the callback runs, so the callback sees a
    // finished ad.
    State().interstitialShowing = false;
    LoadInterstitial(State().settings.interstitialLoadSeconds);
    if (onComplete) onComplete();
  });
  return true;
}

void AdInterstitials::SetReady(bool ready) {
  State().interstitialReady = ready;
}

bool AdRewardedVideos::IsReady() {
  const ServiceState& s = State();
  return s.initialized && s.rewardedReady && !s.rewardedShowing;
}

bool AdRewardedVideos::Show(std::string_view placement, std::function<void(bool)> onResult) {
  ServiceState& s = State();
  ++s.calls.rewardedShows;
  s.calls.lastPlacement = std::string(placement);
  if (!IsReady()) {
    After(0, [onResult = std::move(onResult)] {
      if (onResult) onResult(false);
    });
    return false;
  }
  s.rewardedReady = false;
  s.rewardedShowing = true;
  // Queued before the result, so even with rewardedSeconds at 0 the queue order delivers the
  // not-ready event first.
  After(0, [] { ReadyEvent.Raise(false); });
  After(s.settings.rewardedSeconds, [onResult = std::move(onResult)] {
    ServiceState& st = State();
    st.rewardedShowing = false;
    // Read before the callback, which may itself change the settings.
    const bool earned = st.settings.rewardedEarned;
    LoadRewarded(st.settings.rewardedLoadSeconds);
    if (onResult) onResult(earned);
  });
  return true;
}

void AdRewardedVideos::SetAvailable(bool available) {
  State().rewardedReady = available;
  After(0, [available] { ReadyEvent.Raise(available); });
}

}  // namespace platform
