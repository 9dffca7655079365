/*
 * Encodes two photos in a std::async task and hands the PNG bytes to the gallery store when Finish
 * collects the future. The constructor copies the pixels before the task starts, so the task owns
 * all it reads. The owner can poll Encoded and then call Finish; the destructor calls it too,
 * which does nothing the second time.
 */
#include "game/scene/gallery_pair_save.h"

#include <chrono>

#include "game/scene/gallery_store.h"
#include "platform/render/png_codec.h"
#include "platform/render/texture2d.h"
#include "platform/render/texture_format.h"

namespace game {

namespace {

// What EncodePng needs of a photo, copied so the encoding does not read the texture.
struct Photo {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> pixels;
};

Photo CopyOf(const platform::Texture2D& texture) {
  Photo photo{texture.Width(), texture.Height(), 0, {}};
  if (texture.Format() == platform::TextureFormat::RGB24 ||
      texture.Format() == platform::TextureFormat::RGBA32) {
    photo.channels = platform::BytesPerPixel(texture.Format());
    photo.pixels = texture.RawData();
    return photo;
  }
  // Other formats: RGBA, as EncodeToPNG writes them.
  photo.channels = 4;
  const std::vector<platform::Color32> pixels = texture.GetPixels32();
  photo.pixels.reserve(pixels.size() * 4);
  for (const platform::Color32& c : pixels)
    photo.pixels.insert(photo.pixels.end(), {c.r, c.g, c.b, c.a});
  return photo;
}

// A photo without pixels gives an empty buffer, so EncodePng is not handed a pointer to nothing.
std::vector<uint8_t> Encode(const Photo& photo) {
  if (photo.pixels.empty()) return {};
  return platform::EncodePng(photo.width, photo.height, photo.channels, photo.pixels.data());
}

}  // namespace

GalleryPairSave::GalleryPairSave(int level, const platform::Texture2D& before,
                                 const platform::Texture2D& after, int stars)
    : level_(level), stars_(stars) {
  auto encode = [before = CopyOf(before), after = CopyOf(after)]() -> Pngs {
    return {Encode(before), Encode(after)};
  };
#if defined(__EMSCRIPTEN__)
  // A deferred task runs on the thread that calls get(), so here Finish does the encoding itself.
  encoding_ = std::async(std::launch::deferred, std::move(encode));
#else
  encoding_ = std::async(std::launch::async, std::move(encode));
#endif
}

GalleryPairSave::~GalleryPairSave() {
  Finish();
}

bool GalleryPairSave::Encoded() const {
  // finished_ is tested first because get() leaves the future with no state to wait on. A deferred
  // task counts as encoded.
  return finished_ || encoding_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

void GalleryPairSave::Finish() {
  if (finished_) return;
  // Set before get(), which works only once: if it throws, a later Finish returns early.
  finished_ = true;
  const Pngs pngs = encoding_.get();
  GalleryStore::WritePair(level_, pngs.first, pngs.second, stars_);
}

}  // namespace game
