// The settings: a gear button at the top right of the safe area opens a panel with the sound
// effects and music switches, the ads switch and the four languages (each named in itself),
// and a close button. Escape (the back key on a phone) opens it during play and closes it.
//
// While it is open the game is paused (GamePause): the time scale is 0, presses on the 3D scene
// reach no tool and every sound that was playing is paused; a full-screen shade under the panel
// keeps taps off the HUD behind it. Closing resumes the game. A panel destroyed while open (a
// scene load) closes itself first.
//
// A language button switches the language at once through the localization manager, so every
// localized view on screen shows the new language in the same frame; the switches are stored
// at once (PlayerSettings). Switching ads off hides the banner at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/data/language_id.h"
#include "game/scene/game_pause.h"
#include "platform/scene/behaviour.h"

namespace platform {
class GameObject;
class RectTransform;
class Transform;
}  // namespace platform

namespace game {

class CommonButton;
class Localization_View_Text;

class SettingsPanel : public platform::Behaviour {
 public:
  SettingsPanel() = default;
  SettingsPanel(const SettingsPanel&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // The live panel of the running scene, or null.
  static SettingsPanel* Instance() { return instance_.Get(); }

  // Set by BuildSettings.
  platform::Handle<platform::GameObject> panel;
  // The panel's card, scaled down to fit the screen.
  platform::Handle<platform::RectTransform> card;
  static constexpr float kCardMargin = 24.0f;
  platform::Handle<CommonButton> gearButton;
  platform::Handle<CommonButton> closeButton;
  platform::Handle<CommonButton> soundButton;
  platform::Handle<CommonButton> musicButton;
  platform::Handle<CommonButton> adsButton;
  std::vector<platform::Handle<CommonButton>> languageButtons;  // PlayerSettings::kLanguages

  // Raised after the ads switch changed, with its new value.
  std::function<void(bool)> OnAdsChanged;

  bool IsOpen() const { return open_; }
  void Open();
  void Close();

  // Each switch's button and state, as the player sees them.
  void Refresh();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnButton(CommonButton* button);

  bool open_ = false;
  bool audioApplied_ = false;
  GamePause pause_;
  inline static platform::Handle<SettingsPanel> instance_;
};

// Builds the gear under the safe area's top edge and the panel on the canvas (above everything
// but what is built after it); returns the panel's controller.
SettingsPanel* BuildSettings(platform::Transform* safeAreaTop, platform::Transform* canvas);

}  // namespace game
