// Reading the thresholds of data tables: "12+" means 12 or more.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// With a plus sign: every plus sign removed, surrounding whitespace trimmed, the rest read as a
// 32-bit decimal integer. Without: the text read as an integer, surrounding whitespace and a
// leading sign allowed ("12+" -> 12, "-3+" -> -3, " 7 " -> 7). Nullopt for anything else, also
// for a value outside the 32-bit range.
std::optional<int32_t> ParseToMinInt2(std::string_view pText);

// A 32-bit integer with optional surrounding whitespace and sign; nullopt for anything else.
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace game
