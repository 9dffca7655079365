// The line format of the localization tables and of their placeholders.
//
// A table is lines separated by LF alone: a CR before the LF stays at the end of the value. Empty
// lines are skipped. Every other line is key, " = ", value, split at the first " = "; the value
// may hold further separators, and neither part is trimmed. A key seen a second time keeps its
// first value and logs the error "Same value : {key} _ {rejected value}". A line without the
// separator is outside the format: a line holding only a CR (an empty line of a CR LF file) is
// skipped like an empty one, any other logs an error naming the table and the line number and is
// skipped.
//
// In a value, backslash-n stands for a line break and "{script=Name}" (Name one or more
// characters, no line break, up to the first closing brace) calls the named text function.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

using LocalizationTable = std::unordered_map<std::string, std::string>;

// Adds the entries of `text` to `table`; `tableName` names the table in messages.
void LoadLocalizationTable(std::string_view text, std::string_view tableName,
                           LocalizationTable& table);

// Every match of the placeholder pattern "\{script=(.+?)\}" in `value`, left to right, not
// overlapping, as views into `value`.
std::vector<std::string_view> FindPlaceholders(std::string_view value);

// `text` with every backslash-n pair replaced by a line feed.
std::string ReplaceEscapedLineBreaks(std::string text);

}  // namespace game
