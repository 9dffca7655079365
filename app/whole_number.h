// Reading numbers from command lines and recordings: the whole text or nothing.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace app {

// The whole of `text` as a number of type T (an integer or float type). False for anything else:
// an empty text, spaces, a leading '+', a sign T cannot hold, trailing characters, a value out of
// T's range. `out` is only written on success.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

}  // namespace app
