// Loading an image from a "file://" address in the background, like a web request with a texture
// download handler: send, poll IsDone from the main thread, then read Error or take the texture.
// Only file addresses are served; any other scheme completes at once with an error. The file is
// read and decoded on a worker thread; the texture is made on the main thread by TakeTexture.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/render/png_codec.h"
#include "platform/render/texture2d.h"

namespace platform {

class TextureRequest {
 public:
  static std::unique_ptr<TextureRequest> GetTexture(std::string url);
  ~TextureRequest();
  TextureRequest(const TextureRequest&) = delete;
  TextureRequest& operator=(const TextureRequest&) = delete;

  const std::string& Url() const { return url_; }
  // Starts the load; a second call does nothing.
  void SendWebRequest();
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Empty once done without error; else what failed ("cannot read file: ...").
  const std::string& Error() const;
  // The decoded texture (RGBA32 or RGB24, no mip chain), once; null before completion, on
  // error, or when already taken.
  std::unique_ptr<Texture2D> TakeTexture();
  // Waits for the worker and drops the data.
  void Dispose();
  // Waits until the load has finished (IsDone holds afterwards).
  void WaitForCompletion();

  // With `inline` set, requests sent from then on load within SendWebRequest, so a run on the
  // headless host's virtual clock completes at the same frame every time (tests).
  static void SetLoadInline(bool inlineLoads);

 private:
  explicit TextureRequest(std::string url) : url_(std::move(url)) {}
  void Run(std::string path);

  std::string url_;
  std::thread worker_;
  std::atomic<bool> done_{false};
  bool sent_ = false;
  std::string error_;
  DecodedImage image_;
  bool taken_ = false;
};

}  // namespace platform
