#include "game/data/localization_mgr.h"

#include <algorithm>
#include <vector>

#include "game/data/language_settings.h"
#include "game/data/localization_utils.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/text_asset.h"

namespace game {

void LocalizationMgr::OnSingletonCreated() {
  m_localizationMap.clear();
  InitLocalizationData();
}

void LocalizationMgr::InitLocalizationData() {
  const LanguageId language = LanguageSettings::Language();
  LocalizationTable& table = m_localizationMap[language];
  std::string path = ToText(language);
  // A language without a table reads the English one, so the player sees words rather than
  // keys (a warning: the shipped tables lack it; only for an unknown device language is that
  // the plan). Without that either, the map stays
  // empty and every lookup shows its key: an error, reported once per run however many
  // languages are asked for. Asking first keeps the loader from logging a missing file.
  if (!platform::Resources::Exists(path)) {
    const std::string fallback = ToText(LanguageId::English);
    if (language == LanguageId::English || !platform::Resources::Exists(fallback)) {
      if (!reportedNoTable_) {
        reportedNoTable_ = true;
        platform::Log::Error(platform::Format(
            "LocalizationMgr->InitLocalizationData: NO table for [{0}] and NO [{1}] table in "
            "[{2}]; texts show their keys",
            path, fallback, platform::Resources::Root().string()));
      }
      return;
    }
    const std::string message = platform::Format(
        "LocalizationMgr->InitLocalizationData: NO table for [{0}] in [{1}], "
        "showing [{2}]",
        path, platform::Resources::Root().string(), fallback);
    // A device whose language is not known has no table by design: English is its default.
    if (language == LanguageId::Unknown) {
      platform::Log::Info(message);
    } else {
      platform::Log::Warning(message);
    }
    path = fallback;
  }
  const platform::Handle<platform::TextAsset> asset =
      platform::Resources::Load<platform::TextAsset>(path);
  if (!asset) return;
  LoadLocalizationTable(asset->Text(), path, table);
}

void LocalizationMgr::ChangeLanguage(LanguageId language) {
  LanguageSettings::SetLanguage(language);
  if (!m_localizationMap.contains(language)) InitLocalizationData();
  OnUpdateLocalization.Raise();
}

std::string LocalizationMgr::GetLocalization(const std::string& key) const {
  const auto tableIt = m_localizationMap.find(LanguageSettings::Language());
  if (tableIt == m_localizationMap.end()) return key;
  const auto entry = tableIt->second.find(key);
  if (entry == tableIt->second.end()) return key;
  return ReplaceEscapedLineBreaks(ParseLocalLanguageContent(entry->second));
}

std::string LocalizationMgr::ParseLocalLanguageContent(std::string value) {
  // The matches are taken from the value as passed in; each replacement then works on the
  // value as changed so far. A placeholder written several times is resolved once: its first
  // replacement already covers every occurrence, and going again would only re-replace a
  // function's own text if that text held the placeholder (growing the value quadratically).
  const std::string original = value;
  std::vector<std::string_view> done;
  for (const std::string_view match : FindPlaceholders(original)) {
    if (std::find(done.begin(), done.end(), match) != done.end()) continue;
    done.push_back(match);
    const std::string_view name = match.substr(8, match.size() - 9);
    const LocalizationUtils::TextFunction* function = LocalizationUtils::Find(name);
    if (!function) continue;
    const std::string replacement = (*function)();
    std::string next;
    size_t from = 0;
    while (true) {
      const size_t at = value.find(match, from);
      if (at == std::string::npos) break;
      next.append(value, from, at - from);
      next += replacement;
      from = at + match.size();
    }
    next.append(value, from, std::string::npos);
    value = std::move(next);
  }
  return value;
}

}  // namespace game
