// The rewarded video offered on the result popup: "Watch to unlock a shimmer pigment for the
// next customer", on a strip under the popup's card, through the ad service's glue (AdsManager,
// RVEvent; the service is simulated and offline).
//   - Offered while the result shows, the ads are on and a video is ready (the request hears
//     the service's availability); never otherwise.
//   - A tap shows the video: a full-screen card marked "Advertisement" covers the popup until
//     the service gives its result. Only a video watched to the end (result true) earns the
//     reward: the strip then says the pigment is unlocked, and ShimmerGrant keeps it for the
//     next level. A failed or skipped video gives nothing and says nothing; the offer comes back
//     once a video is ready again.
//   - At the start of the level that takes the reward (the next one with a colour panel,
//     ShimmerGrant), the panel's sixth swatch (the shimmer pigment) shows; in every other level
//     it stays hidden.
// Every video shown is announced on AdBreaks::OnAdShown as "rewarded" with the level.
#pragma once

#include <memory>

#include "game/scene/hud_layout.h"
#include "platform/scene/behaviour.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class CommonButton;
namespace VeltworksAds {
class RVEvent;
}  // namespace VeltworksAds

class RewardOffer : public platform::Behaviour {
 public:
  static constexpr const char* kPlacement = "next_customer_pigment";

  // Holds a live request: made only by BuildRewardOffer, never instantiated from a template.
  RewardOffer();
  ~RewardOffer() override;
  RewardOffer(const RewardOffer&) = delete;
  RewardOffer& operator=(const RewardOffer&) = delete;

  static RewardOffer* Instance() { return instance_.Get(); }

  // Set by BuildRewardOffer.
  platform::Handle<platform::GameObject> popup;
  platform::Handle<platform::GameObject> strip;
  platform::Handle<CommonButton> offerButton;
  platform::Handle<platform::GameObject> unlocked;
  platform::Handle<platform::GameObject> videoCard;
  // The colour panel's shimmer entry, shown in the level that took the reward.
  platform::Handle<platform::GameObject> shimmerEntry;

  // Whether the offer can be tapped now.
  bool Offered() const;
  bool VideoShowing() const { return playing_; }
  // Whether this level was rewarded with the shimmer swatch.
  bool ShimmerThisLevel() const { return shimmer_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnOffer(CommonButton* button);
  void OnResult(bool earned);
  int Level() const;

  std::unique_ptr<VeltworksAds::RVEvent> request_;
  bool ready_ = false;
  bool playing_ = false;
  bool earned_ = false;
  bool shimmer_ = false;
  inline static platform::Handle<RewardOffer> instance_;
};

// Builds the offer's strip under the popup body and the video card over the canvas (over what
// was built before it), and gives their texts to the layout to fit.
RewardOffer* BuildRewardOffer(platform::GameObject* resultPopup, platform::Transform* popupBody,
                              platform::Transform* canvas, platform::GameObject* shimmerEntry,
                              HudLayout::Parts& layout);

}  // namespace game
