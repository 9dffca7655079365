// A text or binary file loaded as is (.txt, .csv, .json, .bytes).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace platform {

class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::string bytes);

  // The file's bytes without a leading UTF-8 byte-order mark.
  std::string_view Text() const;
  // The file's bytes exactly.
  std::span<const uint8_t> Bytes() const;

 private:
  std::string bytes_;
};

}  // namespace platform
