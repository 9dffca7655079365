/*
 * Runs the settings panel: opening and closing it, pausing the game meanwhile, and passing each
 * button press to the stored settings. All buttons report to OnButton, which tells them apart by
 * pointer, changes the setting and calls Refresh. Refresh repaints the switches and languages from
 * the stored values, so the panel keeps no copy that could drift from them. Open and Close are
 * guarded by open_, which keeps each pause hold matched by one release. BuildSettings creates the
 * objects and must fill in the handles before Start subscribes to the buttons.
 */
#include "game/scene/settings_panel.h"

#include <algorithm>
#include <string>

#include "game/data/language_settings.h"
#include "game/data/localization_mgr.h"
#include "game/data/localization_view_text.h"
#include "game/scene/hud_widgets.h"
#include "game/scene/player_settings.h"
#include "game/ui/common_button.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

using platform::GameObject;
using platform::Transform;

namespace {

// Shows a switch's state: the button's colour and its state word after the name.
void ShowSwitch(const platform::Handle<CommonButton>& button, bool on) {
  // A button without an image, or without a "State" child, is updated as far as its parts allow.
  if (!button) return;
  if (auto* image = button->GetComponent<platform::Image>())
    image->SetColor(on ? hud::kOn : hud::kOff);
  Transform* state = button->GetTransform()->Find("State");
  if (state == nullptr) return;
  if (auto* view = state->GetGameObject()->GetComponent<Localization_View_Text>()) {
    // The key has to be set before OnLocalize, which then brings the word up to date; the same
    // view serves both states.
    view->LocalizationKey = on ? "settings_on" : "settings_off";
    view->OnLocalize();
  }
}

}  // namespace

void SettingsPanel::Awake() {
  instance_ = this;
}

void SettingsPanel::Start() {
  // Empty handles are skipped, so a panel built with fewer buttons still works.
  for (const auto& button : {gearButton, closeButton, soundButton, musicButton, adsButton}) {
    if (button) button->OnClickEvent.Subscribe(this, &SettingsPanel::OnButton);
  }
  for (const auto& button : languageButtons) {
    if (button) button->OnClickEvent.Subscribe(this, &SettingsPanel::OnButton);
  }
  Refresh();
}

void SettingsPanel::OnDestroy() {
  // Gives back the pause taken by Open, which would otherwise have no matching release.
  if (open_) Close();
  if (instance_.Get() == this) instance_ = nullptr;
}

void SettingsPanel::Update() {
  // The stored sound switches hold from the first frame the sound manager can take them.
  if (!audioApplied_) audioApplied_ = PlayerSettings::ApplyAudio();
  // Repeated each frame so that the card follows a change of screen size.
  if (card) hud::FitToParent(*card, kCardMargin);
  platform::Engine* engine = platform::Engine::Current();
  // The key is read here rather than through a button, so it works with the panel hidden.
  if (engine == nullptr || !engine->Input().GetKeyDown(platform::KeyCode::Escape)) return;
  if (open_) {
    Close();
  } else {
    Open();
  }
}

void SettingsPanel::Open() {
  if (open_) return;
  open_ = true;
  // Reached once per opening, since a second Open returns above. Without that guard the hold would
  // be taken twice and released once.
  pause_.Hold();
  Refresh();
  // Fitted before the panel is shown, so it appears at the right scale at once instead of after
  // the next Update.
  if (card) hud::FitToParent(*card, kCardMargin);
  if (panel) panel->SetActive(true);
  platform::Log::Info("SettingsPanel: opened; the game is paused");
}

void SettingsPanel::Close() {
  if (!open_) return;
  open_ = false;
  if (panel) panel->SetActive(false);
  pause_.Release();
  platform::Log::Info("SettingsPanel: closed; the game goes on");
}

void SettingsPanel::Refresh() {
  ShowSwitch(soundButton, PlayerSettings::SoundOn());
  ShowSwitch(musicButton, PlayerSettings::MusicOn());
  ShowSwitch(adsButton, PlayerSettings::AdsOn());
  const LanguageId current = LanguageSettings::Language();
  // Buttons and languages are matched by position: button 1 stands for kLanguages[1], French. The
  // loop stops at the shorter of the two lists, so neither is read past its end.
  for (size_t i = 0; i < languageButtons.size() && i < std::size(PlayerSettings::kLanguages); ++i) {
    const auto& button = languageButtons[i];
    if (!button) continue;
    if (auto* image = button->GetComponent<platform::Image>())
      image->SetColor(PlayerSettings::kLanguages[i] == current ? hud::kOn : hud::kOff);
  }
}

// The gear and close buttons return early, as Open refreshes by itself and a closed panel has
// nothing to repaint. The switches invert the stored value, not the colour shown.
void SettingsPanel::OnButton(CommonButton* button) {
  if (button == gearButton.Get()) {
    Open();
    return;
  }
  if (button == closeButton.Get()) {
    Close();
    return;
  }
  if (button == soundButton.Get()) {
    PlayerSettings::SetSoundOn(!PlayerSettings::SoundOn());
  } else if (button == musicButton.Get()) {
    PlayerSettings::SetMusicOn(!PlayerSettings::MusicOn());
  } else if (button == adsButton.Get()) {
    // Computed once before storing, so the store and the callback get the same new value.
    const bool on = !PlayerSettings::AdsOn();
    PlayerSettings::SetAdsOn(on);
    // The callback is optional, and calling an empty std::function would throw.
    if (OnAdsChanged) OnAdsChanged(on);
  } else {
    for (size_t i = 0; i < languageButtons.size() && i < std::size(PlayerSettings::kLanguages);
         ++i) {
      if (button != languageButtons[i].Get()) continue;
      // Without a localization manager the press changes nothing, and the Refresh below keeps the
      // current language highlighted.
      if (LocalizationMgr* manager = LocalizationMgr::Instance())
        manager->ChangeLanguage(PlayerSettings::kLanguages[i]);
    }
  }
  Refresh();
}

SettingsPanel* BuildSettings(Transform* safeAreaTop, Transform* canvas) {
  // Spanning the canvas, so the shade stretched in it covers the whole screen.
  GameObject* root = hud::Stretch("Settings", canvas);
  // The controller sits on the root, which stays active, while Open and Close switch the child
  // panel. On the panel itself it would be switched off too, and Escape could no longer open the
  // settings.
  auto* settings = root->AddComponent<SettingsPanel>();

  // The gear sits in the top right corner of the safe area, clear of the level card.
  GameObject* gear =
      hud::Rect("SettingsButton", safeAreaTop, {1.0f, 0.5f}, {-100.0f, -100.0f}, {140.0f, 140.0f});
  hud::AddImage(gear, "gear");
  auto* gearButton = gear->AddComponent<CommonButton>();
  gearButton->m_commonSound = "sounds/tap";
  settings->gearButton = gearButton;

  GameObject* panel = hud::Stretch("SettingsPanel", root->GetTransform());
  // The shade takes every tap outside the card, so nothing behind the panel is pressed.
  hud::AddImage(panel, "", hud::kShade);
  GameObject* card =
      hud::Rect("Card", panel->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1320.0f});
  hud::AddImage(card, "panel");
  settings->card = platform::GetRectTransform(card);
  Transform* body = card->GetTransform();
  GameObject* title = hud::Rect("Title", body, {0.5f, 0.5f}, {0.0f, 560.0f}, {800.0f, 100.0f});
  hud::AddLocalizedText(title, "settings_title", 68, hud::kInk);

  auto toggle = [&](const char* name, const char* key, float y) {
    // Relies on AddButton creating a child named "Label", and adds the "State" child that
    // ShowSwitch looks up by name.
    CommonButton* button =
        hud::AddButton(name, body, {0.5f, 0.5f}, {0.0f, y}, {760.0f, 130.0f}, key, "");
    // The name on the left, the state word on the right.
    auto* label =
        platform::GetRectTransform(button->GetTransform()->Find("Label")->GetGameObject());
    // The label ends 220 from the right edge. The state word is 200 wide and centred 120 from that
    // edge, covering 220 to 20, so the two meet without overlapping.
    label->SetOffsetMax({-220.0f, 0.0f});
    GameObject* state =
        hud::Rect("State", button->GetTransform(), {1.0f, 0.5f}, {-120.0f, 0.0f}, {200.0f, 110.0f});
    // The word "on" is only a starting value; Refresh in Start replaces it with the stored state.
    hud::AddLocalizedText(state, "settings_on", 50, hud::kInk);
    return button;
  };
  // Rows are 160 apart and 130 high, which leaves 30 between them.
  settings->soundButton = toggle("SoundSwitch", "settings_sound", 400.0f);
  settings->musicButton = toggle("MusicSwitch", "settings_music", 240.0f);
  settings->adsButton = toggle("AdsSwitch", "settings_ads", 80.0f);

  GameObject* languageTitle =
      hud::Rect("LanguageTitle", body, {0.5f, 0.5f}, {0.0f, -50.0f}, {800.0f, 80.0f});
  hud::AddLocalizedText(languageTitle, "settings_language", 52, hud::kInk);
  int index = 0;
  for (LanguageId language : PlayerSettings::kLanguages) {
    // Two columns by two rows: index 0 is at (-195, -160), 1 at (195, -160), 2 at (-195, -300) and
    // 3 at (195, -300). The grid holds four; an index of 4 would land on top of 2.
    const float x = index % 2 == 0 ? -195.0f : 195.0f;
    const float y = index < 2 ? -160.0f : -300.0f;
    CommonButton* button =
        hud::AddButton("Language " + ToText(language), body, {0.5f, 0.5f}, {x, y}, {370.0f, 120.0f},
                       "", std::string(PlayerSettings::OwnName(language)));
    // Appended in kLanguages order, which Refresh and OnButton depend on to pair a button with its
    // language.
    settings->languageButtons.emplace_back(button);
    ++index;
  }
  settings->closeButton = hud::AddButton("CloseSettings", body, {0.5f, 0.5f}, {0.0f, -520.0f},
                                         {420.0f, 130.0f}, "settings_close", "");
  // Hidden to match open_, which starts false; otherwise the first Close would return without
  // hiding it.
  panel->SetActive(false);
  settings->panel = panel;
  return settings;
}

}  // namespace game
