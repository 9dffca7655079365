/*
 * Converts language ids to names and back through one array, so the two directions agree for each
 * id in range.
 */
#include "game/data/language_id.h"

#include <array>

namespace game {
namespace {

// A name's position is the number of its LanguageId, so moving or inserting one without the same
// change in the enum shifts the names after it. The names also serve as stored choice and table
// path.
constexpr std::array<std::string_view, kLanguageIdCount> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string ToText(LanguageId language) {
  const auto index = static_cast<int32_t>(language);
  // An id outside the array becomes its number as text, such as "50", which ParseLanguageId does
  // not accept.
  if (index >= 0 && index < kLanguageIdCount)
    return std::string(kNames[static_cast<size_t>(index)]);
  return std::to_string(index);
}

std::optional<LanguageId> ParseLanguageId(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<LanguageId>(i);
  }
  return std::nullopt;
}

}  // namespace game
