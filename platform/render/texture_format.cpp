/*
 * Maps each texture format to its byte layout: pixel size, name, alpha, and the conversion between
 * stored bytes and RGBA colours. DecodePixel and EncodePixel mirror each other case by case, so a
 * changed byte order has to change in both.
 */
#include "platform/render/texture_format.h"

namespace platform {

int BytesPerPixel(TextureFormat format) {
  return format == TextureFormat::RGB24 ? 3 : 4;
}

std::string_view FormatName(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGB24:
      return "RGB24";
    case TextureFormat::RGBA32:
      return "RGBA32";
    case TextureFormat::ARGB32:
      return "ARGB32";
    case TextureFormat::BGRA32:
      return "BGRA32";
  }
  return "unknown";
}

bool HasAlpha(TextureFormat format) {
  return format != TextureFormat::RGB24;
}

// In ARGB32 the bytes 255, 10, 20, 30 read as r 10, g 20, b 30, a 255.
Color32 DecodePixel(TextureFormat format, const uint8_t* p) {
  switch (format) {
    case TextureFormat::RGB24:
      return {p[0], p[1], p[2], 255};
    case TextureFormat::RGBA32:
      return {p[0], p[1], p[2], p[3]};
    case TextureFormat::ARGB32:
      return {p[1], p[2], p[3], p[0]};
    case TextureFormat::BGRA32:
      return {p[2], p[1], p[0], p[3]};
  }
  return {};
}

// Writes BytesPerPixel bytes. RGB24 drops the alpha, so a colour stored with alpha 0 reads back
// with 255.
void EncodePixel(TextureFormat format, Color32 c, uint8_t* p) {
  switch (format) {
    case TextureFormat::RGB24:
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      return;
    case TextureFormat::RGBA32:
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
      return;
    case TextureFormat::ARGB32:
      p[0] = c.a;
      p[1] = c.r;
      p[2] = c.g;
      p[3] = c.b;
      return;
    case TextureFormat::BGRA32:
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      p[3] = c.a;
      return;
  }
}

}  // namespace platform
