// PNG encoding and decoding (stb_image / stb_image_write from Debian's libstb).
//
// Pixel rows are given and returned bottom row first, as textures store them; PNG files are top
// row first, so both directions flip. Decoding checks the header first and refuses images wider
// or taller than `maxSize` before stb allocates anything (stb trusts its input).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DecodedImage {
  int width = 0;
  int height = 0;
  int channels = 0;             // 3 (RGB) or 4 (RGBA)
  std::vector<uint8_t> pixels;  // bottom row first, `channels` bytes per pixel
};

// PNG bytes of an image of 3 or 4 channels; empty on failure.
std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* bottomRowFirst);

// Decodes PNG (or another format stb reads) bytes. On failure returns false and sets `error`
// ("truncated or corrupt image data: ...", "image size 20000x20000 exceeds 16384").
bool DecodeImage(const uint8_t* bytes, size_t size, int maxSize, DecodedImage& image,
                 std::string& error);

}  // namespace platform
