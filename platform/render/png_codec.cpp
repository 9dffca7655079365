/*
 * Converts between encoded image bytes and raw pixel rows through stb, flipping the row order both
 * ways. Encoding flips by walking the source backwards, while decoding copies row by row out of
 * stb's buffer. Failures come back as an empty vector or as false with a message.
 */
#include "platform/render/png_codec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>

namespace platform {
namespace {

// Write callback for stb: context is the vector that EncodePng passes, and each call appends to
// it.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* bottomRowFirst) {
  std::vector<uint8_t> png;
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return png;
  // Flip by handing stb the last row with a negative stride.
  const size_t stride = static_cast<size_t>(width) * channels;
  // For 2x3 RGBA the stride is 8, so this points at byte 16 and stb steps back to 8 and then 0.
  const uint8_t* topRow = bottomRowFirst + stride * (height - 1);
  int ok = stbi_write_png_to_func(AppendBytes, &png, width, height, channels, topRow,
                                  -static_cast<int>(stride));
  if (!ok) png.clear();
  return png;
}

bool DecodeImage(const uint8_t* bytes, size_t size, int maxSize, DecodedImage& image,
                 std::string& error) {
  if (bytes == nullptr || size == 0) {
    error = "no image data";
    return false;
  }
  // stb takes the length as an int, so the cast below needs this bound.
  if (size > static_cast<size_t>(INT_MAX)) {
    error = "image data larger than 2 GiB";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  const int length = static_cast<int>(size);
  if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
    error = std::string("not a readable image (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " exceeds " +
            std::to_string(maxSize);
    return false;
  }
  // Grey becomes RGB and grey with alpha becomes RGBA, so alpha survives and callers meet only 3
  // or 4 channels.
  const int wanted = (channels == 2 || channels == 4) ? 4 : 3;
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load_from_memory(bytes, length, &w, &h, &n, wanted);
  if (data == nullptr) {
    error = std::string("truncated or corrupt image data (") + stbi_failure_reason() + ")";
    return false;
  }
  // The output is first written here, so a failed decode leaves the caller's image as it was.
  image.width = w;
  image.height = h;
  image.channels = wanted;
  const size_t stride = static_cast<size_t>(w) * wanted;
  image.pixels.resize(stride * h);
  for (int row = 0; row < h; ++row) {
    std::memcpy(image.pixels.data() + stride * row, data + stride * (h - 1 - row), stride);
  }
  stbi_image_free(data);
  return true;
}

}  // namespace platform
