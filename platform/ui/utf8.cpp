/*
 * Decodes UTF-8 in one forward pass: the lead byte gives the length, continuation bytes add six
 * bits each, and the finished code point is checked before it is kept. Each round consumes at
 * least one byte, so malformed input cannot stall the loop.
 */
#include "platform/ui/utf8.h"

namespace platform {

std::u32string DecodeUtf8(std::string_view text, bool* valid) {
  std::u32string out;
  out.reserve(text.size());
  bool ok = true;
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80           ? 1
                 : (byte >> 5) == 0x6  ? 2
                 : (byte >> 4) == 0xE  ? 3
                 : (byte >> 3) == 0x1E ? 4
                                       : 0;
    // A continuation byte without a lead, or a byte from 0xF8 up.
    if (length == 0) {
      out.push_back(kReplacementCharacter);
      ok = false;
      ++i;
      continue;
    }
    if (length == 1) {
      out.push_back(byte);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, 0x0F for length 3: E2 82 AC goes 0x2, 0x82, 0x20AC.
    char32_t cp = byte & (0x7F >> length);
    int taken = 1;
    while (taken < length && i + taken < text.size() &&
           (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
      ++taken;
    }
    // The smallest code point that needs each length, indexed by length; C0 80 decodes to 0, below
    // 0x80, and is rejected as overlong.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    bool complete = taken == length;
    if (!complete || cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacementCharacter);
      ok = false;
      // A truncated sequence gives up only the bytes it consumed, so the next lead byte decodes.
      i += static_cast<size_t>(taken);
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  if (valid != nullptr) *valid = ok;
  return out;
}

}  // namespace platform
