#include "game/data/line_reader.h"

namespace game {

bool LineReader::ReadLine(std::string_view& line) {
  if (position_ >= text_.size()) return false;
  const size_t end = text_.find_first_of("\r\n", position_);
  if (end == std::string_view::npos) {
    line = text_.substr(position_);
    position_ = text_.size();
    return true;
  }
  line = text_.substr(position_, end - position_);
  position_ = end + 1;
  if (text_[end] == '\r' && position_ < text_.size() && text_[position_] == '\n') ++position_;
  return true;
}

}  // namespace game
