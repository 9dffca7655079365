/*
 * Parses integers on top of std::from_chars, which skips no whitespace and takes no plus sign;
 * ParseInt32 strips both first, and ParseToMinInt2 drops plus signs before handing over to it.
 */
#include "game/data/threshold.h"

#include <charconv>
#include <string>

namespace game {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars reads a minus itself, so without this check "+-5" would pass as -5.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: an overflow sets the error, while "12x" yields 12 and is caught because
  // end stops at the x.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseToMinInt2(std::string_view pText) {
  if (pText.find('+') == std::string_view::npos) return ParseInt32(pText);
  std::string digits;
  digits.reserve(pText.size());
  for (const char c : pText) {
    if (c != '+') digits.push_back(c);
  }
  return ParseInt32(digits);
}

}  // namespace game
