/*
 * Reads and decodes an image file, normally on a worker thread, and turns it into a texture on
 * request. SendWebRequest hands the path to Run, which fills image_ or error_ and then publishes
 * them through done_; that release store pairs with the acquire load in IsDone. Until IsDone is
 * true both fields may still be written by the worker, so Error and TakeTexture test it first.
 */
#include "platform/render/texture_request.h"

#include "platform/render/graphics_device.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace {
std::atomic<bool> loadInline{false};
}

void TextureRequest::SetLoadInline(bool inlineLoads) {
  loadInline.store(inlineLoads);
}

// Inline loads and refused addresses start no worker, so there is nothing to join.
void TextureRequest::WaitForCompletion() {
  if (worker_.joinable()) worker_.join();
}

std::unique_ptr<TextureRequest> TextureRequest::GetTexture(std::string url) {
  return std::unique_ptr<TextureRequest>(new TextureRequest(std::move(url)));
}

TextureRequest::~TextureRequest() {
  Dispose();
}

void TextureRequest::SendWebRequest() {
  // One object serves one load: assigning a new thread over a joinable one would end the program.
  if (sent_) return;
  sent_ = true;
  constexpr std::string_view kScheme = "file://";
  if (url_.compare(0, kScheme.size(), kScheme) != 0) {
    error_ = "unsupported address [" + url_ + "]: only file:// is served";
    done_.store(true, std::memory_order_release);
    return;
  }
#ifdef __EMSCRIPTEN__
  // The browser build has no worker threads: the file (in the in-memory file system) is read
  // at once.
  const bool runInline = true;
#else
  const bool runInline = loadInline.load();
#endif
  if (runInline) {
    Run(url_.substr(kScheme.size()));
    return;
  }
  // The thread gets its own copy of the path but uses this object directly, so the destructor has
  // to join it.
  worker_ = std::thread(&TextureRequest::Run, this, url_.substr(kScheme.size()));
}

void TextureRequest::Run(std::string path) {
  std::optional<std::string> bytes = path.empty() ? std::nullopt : ReadWholeFile(path);
  if (!bytes) {
    error_ = "cannot read file [" + path + "]";
  } else {
    std::string decodeError;
    // The GL limit is read once on the main thread's behalf: the cap applies either way.
    if (!DecodeImage(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), 16384, image_,
                     decodeError)) {
      error_ = "cannot decode [" + path + "]: " + decodeError;
    }
  }
  done_.store(true, std::memory_order_release);
}

const std::string& TextureRequest::Error() const {
  static const std::string pending = "request not completed";
  return IsDone() ? error_ : pending;
}

std::unique_ptr<Texture2D> TextureRequest::TakeTexture() {
  if (!IsDone() || !error_.empty() || taken_) return nullptr;
  // Set before the size checks, so a texture refused below also uses up the request.
  taken_ = true;
  if (worker_.joinable()) worker_.join();
  // Run decodes with a fixed cap, and the device's own limit may be lower.
  if (image_.width > GraphicsDevice::MaxTextureSize() ||
      image_.height > GraphicsDevice::MaxTextureSize()) {
    error_ = "image exceeds the GL limit";
    return nullptr;
  }
  auto texture = Texture2D::Create(
      image_.width, image_.height,
      image_.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24, false, url_);
  if (!texture) return nullptr;
  const int bpp = image_.channels;
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) {
      // Both sides keep row 0 at the bottom, so rows copy straight across. With 3 channels and
      // width 100, pixel (2, 1) starts at byte (100 + 2) * 3 = 306.
      const uint8_t* p = image_.pixels.data() + (static_cast<size_t>(y) * image_.width + x) * bpp;
      texture->SetPixel32(x, y, Color32(p[0], p[1], p[2], bpp == 4 ? p[3] : 255));
    }
  }
  texture->Apply(false);
  image_ = DecodedImage();
  return texture;
}

// Joins first because Run may still be writing image_; this can block for the rest of the load.
void TextureRequest::Dispose() {
  if (worker_.joinable()) worker_.join();
  image_ = DecodedImage();
}

}  // namespace platform
