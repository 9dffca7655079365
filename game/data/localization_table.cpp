/*
 * Turns a table's text into entries, and supplies the two steps LocalizationMgr applies when a
 * value is looked up: finding placeholders, then turning backslash-n into line breaks. Values stay
 * raw in the table, so each lookup runs the text functions anew.
 */
#include "game/data/localization_table.h"

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game {
namespace {

constexpr std::string_view kSeparator = " = ";
constexpr std::string_view kPlaceholderStart = "{script=";

}  // namespace

void LoadLocalizationTable(std::string_view text, std::string_view tableName,
                           LocalizationTable& table) {
  size_t start = 0;
  int lineNumber = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Without a further LF, end is the text's size, so this passes it and ends the loop. After a
    // final LF, start equals the size and one empty line is read and skipped.
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line == "\r") continue;
    // The line "a = b = c" splits at 1 into key "a" and value "b = c".
    const size_t separator = line.find(kSeparator);
    if (separator == std::string_view::npos) {
      platform::Log::Error(platform::Format(
          "LocalizationMgr->InitLocalizationData: line {0} of [{1}] has no \" = \", skipped.",
          lineNumber, tableName));
      continue;
    }
    const std::string_view key = line.substr(0, separator);
    const std::string_view value = line.substr(separator + kSeparator.size());
    // try_emplace leaves the first value of a duplicate key in place.
    if (!table.try_emplace(std::string(key), value).second) {
      platform::Log::Error(platform::Format("Same value : {0} _ {1}", key, value));
    }
  }
}

std::vector<std::string_view> FindPlaceholders(std::string_view value) {
  std::vector<std::string_view> matches;
  size_t from = 0;
  while (true) {
    const size_t open = value.find(kPlaceholderStart, from);
    if (open == std::string_view::npos) break;
    const size_t nameStart = open + kPlaceholderStart.size();
    // The lazy ".+?" takes at least one character, so the closing brace is searched after it;
    // "." matches anything but a line feed.
    size_t close = std::string_view::npos;
    // The first character of a name may itself be a brace: "{script=}" gives no match, while
    // "{script=}a}" gives one with the name "}a".
    if (nameStart < value.size() && value[nameStart] != '\n') {
      const size_t stop = value.find_first_of("}\n", nameStart + 1);
      if (stop != std::string_view::npos && value[stop] == '}') close = stop;
    }
    if (close == std::string_view::npos) {
      // Moves just past the failed opening, so a later placeholder is still found.
      from = open + 1;
      continue;
    }
    matches.push_back(value.substr(open, close + 1 - open));
    from = close + 1;
  }
  return matches;
}

std::string ReplaceEscapedLineBreaks(std::string text) {
  size_t write = 0;
  for (size_t read = 0; read < text.size(); ++read) {
    if (text[read] == '\\' && read + 1 < text.size() && text[read + 1] == 'n') {
      // Each pair writes one character for two read, so write never passes read and the text can
      // be rewritten in place.
      text[write++] = '\n';
      ++read;
    } else {
      text[write++] = text[read];
    }
  }
  text.resize(write);
  return text;
}

}  // namespace game
