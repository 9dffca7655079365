// The player's choices from the settings panel, kept in the preferences: sound effects on or
// off, music on or off, ads on or off (each on by default). The language is kept by
// LanguageSettings under its own key.
//
// ApplyAudio puts the two sound switches into force: a layer that is off has its mixer volume
// at -80 dB (silence at the mixer) and every pooled voice of the layer muted; a layer that is on
// is back at 0 dB and unmuted. Voices pooled later start at the layer's mixer volume, so a
// switch holds for sounds started after it too.
//
// A stored value other than 0 or 1 (a damaged or hand-edited file) reads as on, with a warning
// naming the key; the stored value is left until the player chooses again.
#pragma once

#include <string_view>

#include "game/data/language_id.h"

namespace game {

class PlayerSettings {
 public:
  PlayerSettings() = delete;

  static constexpr const char* kSoundKey = "Settings_SoundOn";
  static constexpr const char* kMusicKey = "Settings_MusicOn";
  static constexpr const char* kAdsKey = "Settings_AdsOn";
  // Mixer volume of a layer that is switched off.
  static constexpr float kOffVolumeDb = -80.0f;

  static bool SoundOn();
  static bool MusicOn();
  static bool AdsOn();
  static void SetSoundOn(bool on);
  static void SetMusicOn(bool on);
  static void SetAdsOn(bool on);

  // Sound effects and music as switched; false (nothing done) while the sound manager has no
  // mixer yet.
  static bool ApplyAudio();

  // The languages the settings offer, in the order shown.
  static constexpr LanguageId kLanguages[] = {LanguageId::English, LanguageId::French,
                                              LanguageId::German, LanguageId::Spanish};
  // The language's name in itself ("Français"); empty for a language not offered.
  static std::string_view OwnName(LanguageId language);
  // The language of a command-line code ("en", "fr", "de", "es"); Unknown for any other text.
  static LanguageId FromCode(std::string_view code);

 private:
  static bool Read(const char* key);
  static void Write(const char* key, bool on);
};

}  // namespace game
