// Pixel formats of CPU-side texture storage and the byte order of each.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math/color.h"

namespace platform {

enum class TextureFormat {
  RGB24,   // r, g, b
  RGBA32,  // r, g, b, a
  ARGB32,  // a, r, g, b
  BGRA32,  // b, g, r, a
};

int BytesPerPixel(TextureFormat format);
std::string_view FormatName(TextureFormat format);
bool HasAlpha(TextureFormat format);

// One pixel of `format` at `bytes` to and from RGBA bytes. Formats without alpha read as 255.
Color32 DecodePixel(TextureFormat format, const uint8_t* bytes);
void EncodePixel(TextureFormat format, Color32 color, uint8_t* bytes);

}  // namespace platform
