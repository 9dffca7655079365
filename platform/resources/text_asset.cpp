/*
 * Serves one stored byte string as text or as raw bytes; both results are views that end with the
 * asset.
 */
#include "platform/resources/text_asset.h"

namespace platform {

TextAsset::TextAsset(std::string name, std::string bytes)
    : Object(std::move(name)), bytes_(std::move(bytes)) {}

std::string_view TextAsset::Text() const {
  std::string_view text = bytes_;
  // Shortens the view alone; the stored bytes keep the mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

std::span<const uint8_t> TextAsset::Bytes() const {
  return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()};
}

}  // namespace platform
