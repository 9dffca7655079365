/*
 * Holds the current language in two statics, filled from the preferences or the device on the
 * first read. Later reads use the held value until SetLanguage replaces it or Unload clears the
 * flag.
 */
#include "game/data/language_settings.h"

#include "platform/app/app.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace game {

LanguageId LanguageSettings::Language() {
  LoadLanguage();
  return m_Language;
}

void LanguageSettings::LoadLanguage() {
  if (m_LanguageLoaded) return;
  m_Language = LanguageId::English;
  if (platform::PlayerPrefs::HasKey(SAVEKEY)) {
    const std::string stored = platform::PlayerPrefs::GetString(SAVEKEY);
    if (const std::optional<LanguageId> language = ParseLanguageId(stored)) {
      m_Language = *language;
    } else {
      platform::Log::Warning(platform::Format(
          "LanguageSettings->LoadLanguage: stored language [{0}] under [{1}] names no language, "
          "using the device language.",
          stored, SAVEKEY));
      m_Language = GetDeviceLanguage();
    }
  } else {
    m_Language = GetDeviceLanguage();
  }
  m_LanguageLoaded = true;
}

LanguageId LanguageSettings::GetDeviceLanguage() {
  return ParseLanguageId(platform::App::SystemLanguage()).value_or(LanguageId::Unknown);
}

void LanguageSettings::SetLanguage(LanguageId language) {
  // The loaded flag stays as it is: with nothing loaded yet, the next Language() call reads this
  // stored name back.
  platform::PlayerPrefs::SetString(SAVEKEY, ToText(language));
  m_Language = language;
}

void LanguageSettings::Unload() {
  // With the flag cleared, Language() loads before it returns, so this value is only a
  // placeholder.
  m_Language = LanguageId::English;
  m_LanguageLoaded = false;
}

}  // namespace game
