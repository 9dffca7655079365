/*
 * Runs one rewarded video offer per level, from the strip on the result popup to the unlocked
 * pigment. Start settles whether this level shows the shimmer entry and submits the request whose
 * callbacks report availability and the result. A tap goes through OnOffer to the service, and the
 * answer comes back in OnResult. These handlers mostly set three flags, ready_, playing_ and
 * earned_, and Update turns the flags into what is visible each frame. BuildRewardOffer makes the
 * objects, leaves them hidden and fills in the handles.
 */
#include "game/scene/reward_offer.h"

#include <algorithm>
#include <string>

#include "game/ads/ads_manager.h"
#include "game/ads/rv_event.h"
#include "game/content/level_looks.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_data.h"
#include "game/flow/level_manager.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/hud_widgets.h"
#include "game/scene/player_settings.h"
#include "game/scene/shimmer_grant.h"
#include "game/ui/common_button.h"
#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using platform::GameObject;

// The constructor and destructor are defined here because the header only forward-declares
// RVEvent, and unique_ptr needs the complete type to delete it.
RewardOffer::RewardOffer() = default;
RewardOffer::~RewardOffer() = default;

void RewardOffer::Awake() {
  instance_ = this;
}

void RewardOffer::Start() {
  int32_t level = LevelManager::Level();
  const LevelManager* levels = LevelManager::instance();
  // Without level data, or with no Microblading step among the level's steps, the level counts as
  // having no colour panel. StartLevel is told so and decides whether the reward is used here.
  const LevelData* data = levels != nullptr ? levels->GetLevelData(level) : nullptr;
  const bool hasPanel = data != nullptr && std::find(data->Steps.begin(), data->Steps.end(),
                                                     GameStep::Microblading) != data->Steps.end();
  shimmer_ = ShimmerGrant::StartLevel(level, hasPanel);
  // Set in both cases, so the entry is also hidden in a level without the reward.
  if (shimmerEntry) shimmerEntry->SetActive(shimmer_);
  if (offerButton) offerButton->OnClickEvent.Subscribe(this, &RewardOffer::OnOffer);
  // The request lives as long as this component: a result or an availability change that
  // arrives after it is gone is dropped by the request.
  request_ = VeltworksAds::AdsManager::SubmitShowRVTask(
      kPlacement, [this](bool earned) { OnResult(earned); },
      [this](bool ready) { ready_ = ready; });
  // The callback tells of availability changes; this picks up a video that was already ready when
  // the request was made.
  ready_ = platform::AdRewardedVideos::IsReady();
}

void RewardOffer::OnDestroy() {
  request_.reset();
  // Cleared only if it still points here, so a later offer that has registered itself in Awake is
  // not wiped out.
  if (instance_.Get() == this) instance_ = nullptr;
}

int RewardOffer::Level() const {
  const GameManager* manager = GameManager::instance();
  return manager != nullptr ? manager->Level : LevelManager::Level();
}

// Availability is not tested directly: the button is active in the hierarchy only while the popup
// and strip are, and Update shows the strip for a new offer only when a video is ready and ads are
// on.
bool RewardOffer::Offered() const {
  return offerButton && offerButton->GetGameObject()->ActiveInHierarchy() && !playing_ && !earned_;
}

void RewardOffer::Update() {
  const bool result = popup && popup->ActiveInHierarchy();
  // The strip stays while the video plays and after it paid, so the popup does not jump.
  const bool show = result && (earned_ || playing_ || (ready_ && PlayerSettings::AdsOn()));
  // Each SetActive runs only when the state differs from the wanted one, so an unchanged frame
  // touches nothing.
  if (strip && strip->ActiveSelf() != show) strip->SetActive(show);
  // The button's wanted state is the opposite of earned_, so equal values mean it is wrong: active
  // with earned_ true leads to SetActive(false).
  if (offerButton && offerButton->GetGameObject()->ActiveSelf() == earned_)
    offerButton->GetGameObject()->SetActive(!earned_);
  if (unlocked && unlocked->ActiveSelf() != earned_) unlocked->SetActive(earned_);
  if (videoCard && videoCard->ActiveSelf() != playing_) videoCard->SetActive(playing_);
}

void RewardOffer::OnOffer(CommonButton*) {
  if (playing_ || earned_ || !request_ || !PlayerSettings::AdsOn()) return;
  // ready_ may be out of date by the time of the tap, so the service is asked again. Clearing the
  // flag lets the next Update take the strip away.
  if (!platform::AdRewardedVideos::IsReady()) {
    ready_ = false;
    return;
  }
  // Must be set before ShowRV, because OnResult ignores a result that arrives while playing_ is
  // false. It also blocks a second tap during the video.
  playing_ = true;
  if (videoCard) videoCard->SetActive(true);
  AdBreaks::OnAdShown.Raise("rewarded", Level());
  request_->ShowRV();
}

void RewardOffer::OnResult(bool earned) {
  // Only the first result of a shown video counts; a repeated one finds playing_ false and cannot
  // grant the reward twice.
  if (!playing_) return;
  playing_ = false;
  if (videoCard) videoCard->SetActive(false);
  if (!earned) {
    platform::Log::Info("RewardOffer: the video did not complete; no reward");
    ready_ = platform::AdRewardedVideos::IsReady();
    return;
  }
  // Nothing here resets this flag, so a level's offer pays at most once.
  earned_ = true;
  ShimmerGrant::Earn(Level());
  platform::Log::Info("RewardOffer: shimmer pigment unlocked for the level after " +
                      std::to_string(Level()));
}

namespace {

// A strip card: the shimmer swatch at its left and a text filling the rest, which the layout
// wraps onto more lines in the card grown to hold them.
GameObject* StripCard(GameObject* card, const char* key, platform::Color ink,
                      HudLayout::Parts& layout) {
  // The swatch covers 30 to 140 from the card's left edge and the text starts at 160, ending 30
  // short of the right edge. In a 920 wide card that leaves 730 for the words.
  GameObject* swatch =
      hud::Rect("Swatch", card->GetTransform(), {0.0f, 0.5f}, {85.0f, 0.0f}, {110.0f, 110.0f});
  hud::AddImage(swatch, "pigment_" + std::to_string(content::kShimmerPigmentIndex))
      ->SetRaycastTarget(false);
  GameObject* words = hud::Stretch("Label", card->GetTransform());
  platform::RectTransform* rect = platform::GetRectTransform(words);
  rect->SetOffsetMin({160.0f, 12.0f});
  rect->SetOffsetMax({-30.0f, -12.0f});
  HudLayout::FittedText fitted;
  fitted.text = hud::AddLocalizedText(words, key, 40, ink);
  fitted.card = platform::GetRectTransform(card);
  fitted.fontSize = 40;
  fitted.floorSize = 28;
  fitted.grow = true;
  layout.texts.push_back(fitted);
  return card;
}

}  // namespace

// Without a popup body there is no strip and its handles stay empty, which the methods test for.
// The component and video card are still built, so the shimmer entry is still set at the start of
// the level.
RewardOffer* BuildRewardOffer(GameObject* resultPopup, platform::Transform* popupBody,
                              platform::Transform* canvas, GameObject* shimmerEntry,
                              HudLayout::Parts& layout) {
  GameObject* root = hud::Stretch("RewardOffer", canvas);
  auto* offer = root->AddComponent<RewardOffer>();
  offer->popup = resultPopup;
  offer->shimmerEntry = shimmerEntry;
  if (popupBody != nullptr) {
    // Under the popup's card (its lower edge at -580), as wide as its content.
    GameObject* strip =
        hud::Rect("RewardStrip", popupBody, {0.5f, 0.5f}, {0.0f, -600.0f}, {920.0f, 0.0f});
    // With its pivot at the top, the strip hangs downward from -600, 20 below the popup's card.
    // Its height of 0 does not matter to the children, which are placed from the top edge: centred
    // at -75 and 150 high, they start flush with it.
    platform::GetRectTransform(strip)->SetPivot({0.5f, 1.0f});
    CommonButton* button = hud::AddButton("Offer", strip->GetTransform(), {0.5f, 1.0f},
                                          {0.0f, -75.0f}, {920.0f, 150.0f}, "", "", hud::kOn);
    // AddButton's own label is replaced by the strip's layout.
    if (platform::Transform* label = button->GetTransform()->Find("Label"))
      label->GetGameObject()->SetActive(false);
    StripCard(button->GetGameObject(), "reward_offer", hud::kInk, layout);
    // Occupies the same place as the offer button; Update shows one or the other according to
    // earned_.
    GameObject* done = hud::Rect("Unlocked", strip->GetTransform(), {0.5f, 1.0f}, {0.0f, -75.0f},
                                 {920.0f, 150.0f});
    hud::AddImage(done, "panel", platform::Color(1.0f, 0.97f, 0.98f, 1.0f))
        ->SetRaycastTarget(false);
    StripCard(done, "reward_unlocked", hud::kInk, layout);
    done->SetActive(false);
    strip->SetActive(false);
    offer->strip = strip;
    offer->offerButton = button;
    offer->unlocked = done;
  }
  // The video: a full-screen card over the popup until the service gives the result.
  GameObject* card = hud::Stretch("RewardedVideo", canvas);
  // Unlike the strip's swatches, this image keeps its raycast target, so touches do not reach the
  // popup under it.
  hud::AddImage(card, "", platform::Color(0.16f, 0.13f, 0.2f, 0.97f));
  GameObject* title =
      hud::Rect("Title", card->GetTransform(), {0.5f, 0.5f}, {0.0f, 300.0f}, {1000.0f, 140.0f});
  HudLayout::FittedText fitted;
  fitted.text = hud::AddLocalizedText(title, "ad_title", 84, hud::kWhite);
  fitted.fontSize = 84;
  fitted.floorSize = 48;
  layout.texts.push_back(fitted);
  GameObject* playing =
      hud::Rect("Playing", card->GetTransform(), {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 100.0f});
  // `fitted` is reused: push_back stored a copy, so only the text and its two sizes need replacing
  // for the second line.
  fitted.text = hud::AddLocalizedText(playing, "reward_playing", 52, hud::kWhite);
  fitted.fontSize = 52;
  fitted.floorSize = 32;
  layout.texts.push_back(fitted);
  card->SetActive(false);
  offer->videoCard = card;
  return offer;
}

}  // namespace game
