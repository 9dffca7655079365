// Ads only at breaks, through the ad service's glue (AdsManager; the service is simulated and
// offline):
//   - an interstitial after every third level finished in this run (the first between levels 3
//     and 4), when the result popup shows, never while a tool step runs: a full-screen card
//     marked "Advertisement" with a five-second countdown, then its close button;
//   - the banner during play, asked for once banners are ready; the HUD's bottom panels then
//     sit above the banner's background strip (BannerBackgroundController's height).
// The settings' ads switch turns both off (the banner is hidden at once). Every ad shown is
// announced on OnAdShown with its kind ("interstitial", "banner", and "rewarded" from the result
// popup's offer, scene/reward_offer.h) and level.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/events/event.h"
#include "platform/scene/behaviour.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace game {

class CommonButton;
class FinalStep;

class AdBreaks : public platform::Behaviour {
 public:
  static constexpr int kLevelsPerInterstitial = 3;
  static constexpr double kCountdownSeconds = 5.0;
  static constexpr const char* kInterstitialPlacement = "level_break";

  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  static AdBreaks* Instance() { return instance_.Get(); }
  // Raised for every ad shown: its kind and the level it showed in.
  static inline platform::Event<const std::string&, int> OnAdShown;
  // Levels finished in this run (a new process starts at 0).
  static int FinishedLevels() { return finishedLevels_; }
  static void ResetRun() { finishedLevels_ = 0; }

  // Set by BuildAdBreaks.
  platform::Handle<FinalStep> finalStep;
  platform::Handle<platform::GameObject> card;
  platform::Handle<platform::Text> countdown;
  platform::Handle<CommonButton> closeButton;
  // The HUD's bottom edge (the colour panel, the next button): raised above the banner's strip
  // while a banner shows.
  platform::Handle<platform::RectTransform> bottomPanels;

  bool CardShown() const;
  // The ads switch changed.
  void AdsSwitched(bool on);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowInterstitial();
  void OnClose(CommonButton* button);
  int Level() const;

  bool counted_ = false;
  bool bannerShown_ = false;
  double cardStart_ = 0.0;
  inline static int finishedLevels_ = 0;
  inline static platform::Handle<AdBreaks> instance_;
};

// Builds the interstitial card on the canvas (over everything built before it); `bottom` is the
// HUD's bottom edge.
AdBreaks* BuildAdBreaks(platform::Transform* canvas, platform::Transform* bottom);

}  // namespace game
