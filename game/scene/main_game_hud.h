// The screen UI of the "mainGame" scene, built on the 1080 x 1920 reference inside a safe-area
// panel and laid out for the actual screen by its HudLayout (scene/hud_layout.h): the level text
// centred at the top with the progress points under it, the target picture at the top left, the
// step hints, the colour panel (five pigment swatches with their names) and the microblading next
// button at the bottom, the result popup in the centre with the before and after photos side by
// side and its next button, the hold ring, and, on a root canvas of its own that survives scene
// loads, the banner strip below everything.
#pragma once

#include "platform/core/object.h"

namespace platform {
class GameObject;
class Image;
class RawImage;
class Text;
class Transform;
}  // namespace platform

namespace game {

class CommonButton;
class HudLayout;
class AdBreaks;
class GalleryPanel;
class RewardOffer;
class SettingsPanel;

// What the scene's components reference in the UI.
struct HudParts {
  platform::Handle<platform::Text> levelText;
  platform::Handle<platform::Image> targetImage;
  platform::Handle<platform::Transform> progressRoot;
  platform::Handle<platform::GameObject> pointTemplate;
  platform::Handle<platform::GameObject> colorPanel;
  platform::Handle<CommonButton> bladeNextButton;
  platform::Handle<platform::GameObject> resultPopup;
  platform::Handle<platform::RawImage> beforeImage;
  platform::Handle<platform::RawImage> afterImage;
  platform::Handle<CommonButton> resultNextButton;
  // The cream step's hint text, which follows its tool.
  platform::Handle<platform::GameObject> creamHint;
  // Lays all of the above out for the screen and says what it leaves free.
  platform::Handle<HudLayout> layout;
  // The settings panel and its gear button.
  platform::Handle<SettingsPanel> settings;
  // The gallery of past customers, opened from the result popup.
  platform::Handle<GalleryPanel> gallery;
  // The interstitial card and the banner requests.
  platform::Handle<AdBreaks> adBreaks;
  // The colour panel's shimmer pigment entry and the rewarded video's offer that unlocks it.
  platform::Handle<platform::GameObject> shimmerEntry;
  platform::Handle<RewardOffer> rewardOffer;
};

// Builds the canvas and everything on it into the running world.
HudParts BuildHud();

}  // namespace game
