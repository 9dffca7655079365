/*
 * Keeps the sound, music and ads switches as 0 or 1 in PlayerPrefs and carries the two audio ones
 * to the sound manager. The audio setters must write before they call ApplyAudio, because it takes
 * no arguments and reads both switches back from the store. The language lookups at the end stand
 * apart from this state.
 */
#include "game/scene/player_settings.h"

#include <string>

#include "game/audio/sound_manager_player.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace game {

bool PlayerSettings::Read(const char* key) {
  // A key with no stored value reads as 1, so a switch starts on.
  const int32_t value = platform::PlayerPrefs::GetInt(key, 1);
  if (value != 0 && value != 1) {
    platform::Log::Warning(std::string("PlayerSettings: the stored value ") +
                           std::to_string(value) + " of [" + key +
                           "] is neither 0 nor 1; it reads as on");
    return true;
  }
  return value == 1;
}

void PlayerSettings::Write(const char* key, bool on) {
  platform::PlayerPrefs::SetInt(key, on ? 1 : 0);
  platform::PlayerPrefs::Save();
}

bool PlayerSettings::SoundOn() {
  return Read(kSoundKey);
}
bool PlayerSettings::MusicOn() {
  return Read(kMusicKey);
}
bool PlayerSettings::AdsOn() {
  return Read(kAdsKey);
}

void PlayerSettings::SetSoundOn(bool on) {
  Write(kSoundKey, on);
  ApplyAudio();
}
void PlayerSettings::SetMusicOn(bool on) {
  Write(kMusicKey, on);
  ApplyAudio();
}
void PlayerSettings::SetAdsOn(bool on) {
  Write(kAdsKey, on);
}

// False means nothing was switched; the stored values remain for a later call to apply.
bool PlayerSettings::ApplyAudio() {
  SoundManagerPlayer* sound = SoundManagerPlayer::Instance();
  // Without a manager (its singleton base has said why) or before it has its mixer, there is
  // nothing to switch yet.
  if (sound == nullptr || !sound->masterMixer) return false;
  for (const auto& [layer, on] :
       {std::pair{SoundType::BGM, MusicOn()}, std::pair{SoundType::SFX, SoundOn()}}) {
    // Decibels: 0 leaves the layer at unchanged level, it does not silence it.
    sound->SetLayerVolume(layer, on ? 0.0f : kOffVolumeDb);
    auto found = sound->_layers.find(layer);
    // A layer without records has still had its volume set.
    if (found == sound->_layers.end()) continue;
    for (const auto& record : found->second) {
      if (!record || !record->_audiSource) continue;
      if (on) {
        record->UnmuteClip();
      } else {
        record->MuteClip();
      }
    }
  }
  return true;
}

std::string_view PlayerSettings::OwnName(LanguageId language) {
  switch (language) {
    case LanguageId::English:
      return "English";
    case LanguageId::French:
      return "Français";
    case LanguageId::German:
      return "Deutsch";
    case LanguageId::Spanish:
      return "Español";
    // Unknown, like a language without a case, gives an empty view.
    default:
      return {};
  }
}

// The match is exact and case-sensitive: "en" gives English, "EN" or "en-US" gives Unknown.
LanguageId PlayerSettings::FromCode(std::string_view code) {
  if (code == "en") return LanguageId::English;
  if (code == "fr") return LanguageId::French;
  if (code == "de") return LanguageId::German;
  if (code == "es") return LanguageId::Spanish;
  return LanguageId::Unknown;
}

}  // namespace game
