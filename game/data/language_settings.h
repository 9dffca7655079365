// The current language and the player's stored choice.
//
// The language is loaded on the first read of Language() and kept for the run: the stored
// choice under SAVEKEY when there is one, else the device language. SetLanguage changes the
// current language and the stored choice at once; it does not reload any table (the
// localization manager reads its table once per run), so a choice shows from the next start on.
//
// A stored text that names no member (a damaged or hand-edited preferences file) is treated as
// no choice: the device language is used, as on a fresh install, and a warning names the text.
// The stored text is left as it is until the player chooses again.
#pragma once

#include <string>

#include "game/data/language_id.h"

namespace game {

class LanguageSettings {
 public:
  LanguageSettings() = delete;

  static constexpr const char* SAVEKEY = "VeltLanguageSetting_SAVEKEY";

  // The current language, loading it on first use.
  static LanguageId Language();
  // Loads the current language once per run (later calls do nothing).
  static void LoadLanguage();
  // The device language as the platform reports it; Unknown when it names no member.
  static LanguageId GetDeviceLanguage();
  // Stores the member name of `language` and makes it current.
  static void SetLanguage(LanguageId language);

  // Forgets the loaded language, as a new run would: the next read loads it again.
  static void Unload();

 private:
  static inline LanguageId m_Language = LanguageId::English;
  static inline bool m_LanguageLoaded = false;
};

}  // namespace game
