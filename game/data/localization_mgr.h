// The localized texts of the current language.
//
// The manager is a process-wide singleton made on first request (Instance()). On creation it reads
// the table of the language current at that moment (LanguageSettings) from the text asset named
// like the language ("English", "French", ...) and keeps it for the run (ChangeLanguage reads
// further tables); see localization_table.h for the format. A language without a table gets the
// English table in its place, with a warning (an information line when the device's language is
// not known: English is then the plan, not a stand-in). A lookup answers from the table of the
// current language and falls back to the key itself: no table at all (not even English: an error,
// logged once per run), or no entry for the key.
#pragma once

#include <map>
#include <string>

#include "core/singleton/general_singleton.h"
#include "core/singleton/singleton_handlers.h"
#include "game/data/concurrent_event.h"
#include "game/data/language_id.h"
#include "game/data/localization_table.h"

namespace game {

class LocalizationMgr : public core::singleton::GeneralDefaultSingleton<LocalizationMgr>,
                        public core::singleton::ISingletonCreateHandler {
 public:
  static constexpr const char* REGEX_FUNCTION = "\\{script=(.+?)\\}";

  LocalizationMgr() = default;

  // Creation hook: an empty table map, then the current language's table.
  void OnSingletonCreated() override;

  // The value of `key` with its placeholders resolved and backslash-n as line breaks; `key`
  // itself when the current language has no table or the table no entry.
  std::string GetLocalization(const std::string& key) const;

  // Each "{script=Name}" whose Name has a registered text function (LocalizationUtils) replaced,
  // at every occurrence, by the function's text; other placeholders stay as written.
  static std::string ParseLocalLanguageContent(std::string value);

  // Switches the language while the game runs: makes `language` current and stored (as
  // LanguageSettings::SetLanguage does), reads its table unless this run already has, and raises
  // OnUpdateLocalization so that the localized views show it. A table read once stays as read.
  void ChangeLanguage(LanguageId language);

  // For views that show localized content: raised when the language's texts change (by
  // ChangeLanguage).
  ConcurrentEvent OnUpdateLocalization;

 private:
  void InitLocalizationData();

  std::map<LanguageId, LocalizationTable> m_localizationMap;
  // Set once the missing English table has been reported.
  bool reportedNoTable_ = false;
};

}  // namespace game
