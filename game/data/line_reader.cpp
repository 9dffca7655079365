/*
 * Hands out views between terminators while one position moves through the text.
 */
#include "game/data/line_reader.h"

namespace game {

bool LineReader::ReadLine(std::string_view& line) {
  if (position_ >= text_.size()) return false;
  size_t end = position_;
  while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
  if (end == text_.size()) {
    line = text_.substr(position_);
    position_ = text_.size();
    return true;
  }
  line = text_.substr(position_, end - position_);
  position_ = end + 1;
  // In "a\r\nb" this steps from 2 to 3; otherwise the LF would read as an empty line.
  if (text_[end] == '\r' && position_ < text_.size() && text_[position_] == '\n') ++position_;
  return true;
}

}  // namespace game
