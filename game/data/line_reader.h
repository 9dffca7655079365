// Reads text line by line without copying it.
//
// A line ends at CR LF, LF or CR; the terminator is not part of the line. A last line without a
// terminator is read; a terminator at the very end of the text yields no extra empty line. The
// text must outlive the reader and the lines it returns.
#pragma once

#include <cstddef>
#include <string_view>

namespace game {

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line in `line`; false once the text is exhausted.
  bool ReadLine(std::string_view& line);

 private:
  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace game
