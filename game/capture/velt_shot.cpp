#include "game/capture/velt_shot.h"

#include <filesystem>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/storage/atomic_file.h"

namespace game {

using platform::Camera;
namespace Log = platform::Log;
using platform::Rect;
using platform::RenderTexture;
using platform::Texture2D;
using platform::TextureFormat;

namespace {

struct CaptureSpec {
  const char* who;
  int targetWidth;
  int targetHeight;
  int antiAliasing;
  int outWidth;
  int outHeight;
  TextureFormat format;
  Rect read;
  bool applyBeforeReset;
};

void ScreenSize(int& width, int& height) {
  platform::ScreenInfo screen;
  if (platform::Engine* engine = platform::Engine::Current()) screen = engine->Screen();
  width = screen.width;
  height = screen.height;
}

int Trunc(float value) {
  return static_cast<int>(value);
}

// The render target of the last capture, kept for the next one of the same size and sampling:
// making (and clearing) a multisampled screen-sized target costs as much as the capture itself.
// One is kept, so a capture of another size replaces it.
RenderTexture* CaptureTarget(const CaptureSpec& shot, std::span<Camera* const> cameras) {
  static std::unique_ptr<RenderTexture> cached;
  // A first camera that does not clear to a colour would show the last capture: a new target.
  Camera* first = nullptr;
  for (Camera* camera : cameras) {
    if (first == nullptr && camera != nullptr) first = camera;
  }
  const bool clears =
      first != nullptr && first->ClearFlags() == platform::CameraClearFlags::SolidColor;
  if (clears && cached && cached->Width() == shot.targetWidth &&
      cached->Height() == shot.targetHeight && cached->AntiAliasing() == shot.antiAliasing) {
    return cached.get();
  }
  cached.reset();
  cached = RenderTexture::Create(shot.targetWidth, shot.targetHeight, 24, shot.antiAliasing,
                                 "VeltShot capture target");
  return cached.get();
}

// The capture sequence shared by every capture operation.
std::unique_ptr<Texture2D> Capture(const CaptureSpec& shot, std::span<Camera* const> cameras) {
  auto output = Texture2D::Create(shot.outWidth, shot.outHeight, shot.format, false,
                                  std::string(shot.who) + " photo");
  if (!output) return nullptr;
  RenderTexture* target = CaptureTarget(shot, cameras);
  if (!target) return nullptr;
  struct Previous {
    Camera* camera;
    RenderTexture* target;
  };
  std::vector<Previous> previous;
  for (Camera* camera : cameras) {
    if (camera == nullptr) continue;
    previous.push_back({camera, camera->TargetTexture()});
    camera->SetTargetTexture(target);
    camera->Render();
  }
  RenderTexture::SetActive(target);
  const bool read = output->ReadPixels(shot.read, 0, 0);
  if (shot.applyBeforeReset && read) output->Apply();
  // Cameras get back the target they had (none, in the game).
  for (const Previous& p : previous) p.camera->SetTargetTexture(p.target);
  RenderTexture::SetActive(nullptr);
  if (!read) {
    Log::Error(std::string("VeltShot->") + shot.who + ": rectangle " + platform::ToText(shot.read) +
               " could not be read from the " + std::to_string(shot.targetWidth) + "x" +
               std::to_string(shot.targetHeight) + " capture");
    return nullptr;
  }
  if (!shot.applyBeforeReset) output->Apply();
  return output;
}

Camera* CameraOrMain(Camera* camera, const char* who) {
  if (camera == nullptr) camera = Camera::Main();
  if (camera == nullptr)
    Log::Error(std::string("VeltShot->") + who + ": no camera and no main camera");
  return camera;
}

}  // namespace

std::unique_ptr<Texture2D> VeltShot::GetScreenShot(float ratio) {
  Camera* camera = CameraOrMain(nullptr, "GetScreenShot");
  if (!camera) return nullptr;
  int w = 0, h = 0;
  ScreenSize(w, h);
  const int tw = Trunc(w * ratio), th = Trunc(h * ratio);
  Camera* list[] = {camera};
  return Capture({"GetScreenShot", tw, th, 1, tw, th, TextureFormat::RGB24,
                  Rect(0, 0, static_cast<float>(tw), static_cast<float>(th)), false},
                 list);
}

std::unique_ptr<Texture2D> VeltShot::GetScreenShotWithWidth(int _ShotWidth, Camera* pCamera,
                                                            TextureFormat pTextureFormat) {
  Camera* camera = CameraOrMain(pCamera, "GetScreenShotWithWidth");
  if (!camera) return nullptr;
  int w = 0, h = 0;
  ScreenSize(w, h);
  const float stripWidth = static_cast<float>(h) / 768.0f * static_cast<float>(_ShotWidth);
  const Rect read((static_cast<float>(w) - stripWidth) * 0.5f, 0, stripWidth,
                  static_cast<float>(h));
  Camera* list[] = {camera};
  return Capture(
      {"GetScreenShotWithWidth", w, h, 1, Trunc(stripWidth), h, pTextureFormat, read, false}, list);
}

std::unique_ptr<Texture2D> VeltShot::GetScreenShotWithRect(const Rect& pRect, Camera* pCamera,
                                                           TextureFormat pTextureFormat) {
  Camera* camera = CameraOrMain(pCamera, "GetScreenShotWithRect");
  if (!camera) return nullptr;
  const int tw = Trunc(pRect.width), th = Trunc(pRect.height);
  Camera* list[] = {camera};
  return Capture({"GetScreenShotWithRect", tw, th, 1, tw, th, pTextureFormat, pRect, false}, list);
}

std::unique_ptr<Texture2D> VeltShot::GetScreenShotWithRectaa(const Rect& pRect, Camera* pCamera) {
  Camera* camera = CameraOrMain(pCamera, "GetScreenShotWithRectaa");
  if (!camera) return nullptr;
  int w = 0, h = 0;
  ScreenSize(w, h);
  Camera* list[] = {camera};
  return Capture({"GetScreenShotWithRectaa", w, h, 4, Trunc(pRect.width), Trunc(pRect.height),
                  TextureFormat::RGB24, pRect, false},
                 list);
}

std::unique_ptr<Texture2D> VeltShot::CaptureCameras(const Rect& rect,
                                                    std::span<Camera* const> cameras) {
  int w = 0, h = 0;
  ScreenSize(w, h);
  return Capture({"CaptureCameras", w, h, 1, Trunc(rect.width), Trunc(rect.height),
                  TextureFormat::RGBA32, rect, true},
                 cameras);
}

std::unique_ptr<Texture2D> VeltShot::ScaleTexture(const Texture2D* source, int targetWidth,
                                                  int targetHeight) {
  if (source == nullptr) {
    Log::Error("VeltShot->ScaleTexture: no source texture");
    return nullptr;
  }
  auto result = Texture2D::Create(targetWidth, targetHeight, source->Format(), false,
                                  source->Name() + " (scaled)");
  if (!result) return nullptr;
  const float w = static_cast<float>(targetWidth), h = static_cast<float>(targetHeight);
  for (int y = 0; y < targetHeight; ++y) {
    for (int x = 0; x < targetWidth; ++x) {
      result->SetPixel(
          x, y, source->GetPixelBilinear(static_cast<float>(x) / w, static_cast<float>(y) / h));
    }
  }
  result->Apply();
  return result;
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

bool WritePng(const Texture2D& texture, const std::string& path, const char* who) {
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  if (png.empty()) {
    Log::Error(std::string(who) + ": cannot encode [" + texture.Name() + "] as PNG");
    return false;
  }
  if (!platform::WriteFileAtomically(
          path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    Log::Error(std::string(who) + ": cannot write [" + path + "]");
    return false;
  }
  return true;
}

std::string VeltShot::SaveTexture(const std::string& fileName, const Texture2D* texture) {
  if (texture == nullptr) return {};
  if (!IsPlainFileName(fileName)) {
    Log::Error("VeltShot->SaveTexture: [" + fileName + "] is not a plain file name");
    return {};
  }
  const std::string path = platform::App::TemporaryCachePath().string() + "/" + fileName;
  return WritePng(*texture, path, "VeltShot->SaveTexture") ? path : std::string();
}

std::string VeltShot::GetTexturePersistentDataPath(const std::string& pTextureName) {
  return platform::App::PersistentDataPath().string() + "/" + pTextureName + ".png";
}

void VeltShot::SaveTextureToPersistentDataPath(const Texture2D* pTargetTexture,
                                               const std::string& pTextureName) {
  if (pTargetTexture == nullptr) {
    Log::Error("VeltShot->SaveTextureToPersistentDataPath: no texture for [" + pTextureName + "]");
    return;
  }
  if (!IsPlainFileName(pTextureName + ".png")) {
    Log::Error("VeltShot->SaveTextureToPersistentDataPath: [" + pTextureName +
               "] is not a plain file name");
    return;
  }
  WritePng(*pTargetTexture, GetTexturePersistentDataPath(pTextureName),
           "VeltShot->SaveTextureToPersistentDataPath");
}

void VeltShot::DeleteTextureInPersistentDataPath(const std::string& pTextureName) {
  if (!IsPlainFileName(pTextureName + ".png")) return;
  std::error_code error;
  std::filesystem::remove(GetTexturePersistentDataPath(pTextureName), error);
}

}  // namespace game
