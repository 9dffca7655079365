// UTF-8 decoding for text display.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes `text`; every invalid, overlong, surrogate or truncated sequence becomes one U+FFFD.
// `valid` (if given) says whether the text was valid UTF-8.
std::u32string DecodeUtf8(std::string_view text, bool* valid = nullptr);

}  // namespace platform
