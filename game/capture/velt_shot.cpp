#include "game/capture/velt_shot.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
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

struct CapturePlan {
  const char* who;
  int targetWidth;
  int targetHeight;
  int antiAliasing;
  int outWidth;
  int outHeight;
  TextureFormat format;
  Rect read;
  // Set when the target holds only a window of the view (the read rectangle, read from (0, 0)).
  std::optional<Camera::TargetWindow> window;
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
// One is kept, so a capture of another size replaces it. A capture takes it out while it uses
// it (a capture spread over frames holds it until it has read it) and gives it back.
std::unique_ptr<RenderTexture>& KeptTarget() {
  static std::unique_ptr<RenderTexture> kept;
  return kept;
}

std::unique_ptr<RenderTexture> TakeTarget(const CapturePlan& shot,
                                          std::span<Camera* const> cameras) {
  std::unique_ptr<RenderTexture> target = std::move(KeptTarget());
  // A first camera that does not clear to a colour would show the last capture: a new target.
  Camera* first = nullptr;
  for (Camera* camera : cameras) {
    if (first == nullptr && camera != nullptr) first = camera;
  }
  const bool clears =
      first != nullptr && first->ClearFlags() == platform::CameraClearFlags::SolidColor;
  if (clears && target && target->Width() == shot.targetWidth &&
      target->Height() == shot.targetHeight && target->AntiAliasing() == shot.antiAliasing) {
    return target;
  }
  target.reset();
  return RenderTexture::Create(shot.targetWidth, shot.targetHeight, 24, shot.antiAliasing,
                               "VeltShot capture target");
}

void KeepTarget(std::unique_ptr<RenderTexture> target) {
  if (target) KeptTarget() = std::move(target);
}

// Renders every non-null camera into `target` (through the shot's window, if it has one); the
// cameras get back the target and window they had (none, in the game).
void RenderInto(const CapturePlan& shot, RenderTexture* target, std::span<Camera* const> cameras) {
  struct Previous {
    Camera* camera;
    RenderTexture* target;
    std::optional<Camera::TargetWindow> window;
  };
  std::vector<Previous> previous;
  for (Camera* camera : cameras) {
    if (camera == nullptr) continue;
    previous.push_back({camera, camera->TargetTexture(), camera->Window()});
    camera->SetTargetTexture(target);
    camera->SetTargetWindow(shot.window);
    camera->Render();
  }
  for (const Previous& p : previous) {
    p.camera->SetTargetTexture(p.target);
    p.camera->SetTargetWindow(p.window);
  }
}

// The photo: the crop of a screen-sized 4x multisampled view. Only the crop is rendered, into a
// target of its size that holds that window of the view.
CapturePlan PhotoPlan(const Rect& rect) {
  int w = 0, h = 0;
  ScreenSize(w, h);
  const int x = Trunc(rect.x), y = Trunc(rect.y);
  const int width = Trunc(rect.width), height = Trunc(rect.height);
  return {"GetScreenShotWithRectaa",
          width,
          height,
          4,
          width,
          height,
          TextureFormat::RGB24,
          Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
          Camera::TargetWindow{w, h, x, y}};
}

// False, logged, when the shot's window does not lie inside its view.
bool WindowInsideView(const CapturePlan& shot) {
  if (!shot.window) return true;
  const Camera::TargetWindow& window = *shot.window;
  if (window.x >= 0 && window.y >= 0 && window.x + shot.targetWidth <= window.fullWidth &&
      window.y + shot.targetHeight <= window.fullHeight) {
    return true;
  }
  Log::Error(
      std::string("VeltShot->") + shot.who + ": rectangle " +
      platform::ToText(platform::RectInt(window.x, window.y, shot.targetWidth, shot.targetHeight)) +
      " is not inside the " + std::to_string(window.fullWidth) + "x" +
      std::to_string(window.fullHeight) + " screen");
  return false;
}

// Reads the shot's rectangle of `target` into `output` and applies it; false, logged, when the
// rectangle cannot be read.
bool ReadInto(const CapturePlan& shot, RenderTexture* target, Texture2D& output) {
  RenderTexture::SetActive(target);
  // The photo's GL texture takes its copy on the GPU: sending the pixels up again would cost
  // as much as reading them.
  const bool read = output.ReadPixelsWithGpuCopy(shot.read, 0, 0);
  RenderTexture::SetActive(nullptr);
  if (!read) {
    Log::Error(std::string("VeltShot->") + shot.who + ": rectangle " + platform::ToText(shot.read) +
               " could not be read from the " + std::to_string(shot.targetWidth) + "x" +
               std::to_string(shot.targetHeight) + " capture");
    return false;
  }
  output.Apply();
  return true;
}

// False, logged, without a GL context: nothing could be rendered or read.
bool ContextRuns(const char* who) {
  if (platform::GraphicsDevice::IsStarted()) return true;
  Log::Error(std::string("VeltShot->") + who + ": needs a GL context and none runs");
  return false;
}

// The capture sequence shared by every capture operation.
std::unique_ptr<Texture2D> Capture(const CapturePlan& shot, std::span<Camera* const> cameras) {
  if (!ContextRuns(shot.who) ||
      !platform::CheckTextureSize("Texture2D", std::string(shot.who) + " photo", shot.outWidth,
                                  shot.outHeight) ||
      !WindowInsideView(shot)) {
    return nullptr;
  }
  std::unique_ptr<RenderTexture> target = TakeTarget(shot, cameras);
  if (!target) return nullptr;
  RenderInto(shot, target.get(), cameras);
  target->Resolve();
  // Made while the GPU draws and resolves the shot.
  auto output = Texture2D::Create(shot.outWidth, shot.outHeight, shot.format, false,
                                  std::string(shot.who) + " photo");
  const bool read = output && ReadInto(shot, target.get(), *output);
  KeepTarget(std::move(target));
  return read ? std::move(output) : nullptr;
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
                  Rect(0, 0, static_cast<float>(tw), static_cast<float>(th)), std::nullopt},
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
      {"GetScreenShotWithWidth", w, h, 1, Trunc(stripWidth), h, pTextureFormat, read, std::nullopt},
      list);
}

std::unique_ptr<Texture2D> VeltShot::GetScreenShotWithRect(const Rect& pRect, Camera* pCamera,
                                                           TextureFormat pTextureFormat) {
  Camera* camera = CameraOrMain(pCamera, "GetScreenShotWithRect");
  if (!camera) return nullptr;
  const int tw = Trunc(pRect.width), th = Trunc(pRect.height);
  Camera* list[] = {camera};
  return Capture({"GetScreenShotWithRect", tw, th, 1, tw, th, pTextureFormat, pRect, std::nullopt},
                 list);
}

std::unique_ptr<Texture2D> VeltShot::GetScreenShotWithRectaa(const Rect& pRect, Camera* pCamera) {
  Camera* camera = CameraOrMain(pCamera, "GetScreenShotWithRectaa");
  if (!camera) return nullptr;
  Camera* list[] = {camera};
  return Capture(PhotoPlan(pRect), list);
}

std::unique_ptr<Texture2D> VeltShot::CaptureCameras(const Rect& rect,
                                                    std::span<Camera* const> cameras) {
  int w = 0, h = 0;
  ScreenSize(w, h);
  return Capture({"CaptureCameras", w, h, 1, Trunc(rect.width), Trunc(rect.height),
                  TextureFormat::RGBA32, rect, std::nullopt},
                 cameras);
}

struct VeltShot::PendingShot::State {
  CapturePlan plan;
  std::unique_ptr<Texture2D> output;
  std::unique_ptr<RenderTexture> target;
  std::unique_ptr<platform::RecordedView> view;
  int nextPart = 0;
};

VeltShot::PendingShot::PendingShot(std::unique_ptr<State> state) : state_(std::move(state)) {}

VeltShot::PendingShot::~PendingShot() {
  if (state_) KeepTarget(std::move(state_->target));
}

bool VeltShot::PendingShot::DrawNextPart() {
  if (!state_ || !state_->view || state_->nextPart >= kPhotoParts) return false;
  platform::RenderPipeline::DrawPart(*state_->view, state_->nextPart++, kPhotoParts);
  return true;
}

std::unique_ptr<Texture2D> VeltShot::PendingShot::Finish() {
  if (!state_ || !state_->target) return nullptr;
  while (DrawNextPart()) {
  }
  // The meshes' buffers the recording held go back to them.
  state_->view.reset();
  // The drawing is done by now (the frame the last part was queued in has ended): the resolve
  // starts at once, and the photo's texture is made while it runs (here rather than when the
  // shot began: that frame also draws a part).
  state_->target->Resolve();
  state_->output = Texture2D::Create(state_->plan.outWidth, state_->plan.outHeight,
                                     state_->plan.format, false, "GetScreenShotWithRectaa photo");
  if (!state_->output) {
    KeepTarget(std::move(state_->target));
    state_.reset();
    return nullptr;
  }
  const bool read = ReadInto(state_->plan, state_->target.get(), *state_->output);
  KeepTarget(std::move(state_->target));
  std::unique_ptr<Texture2D> output = std::move(state_->output);
  state_.reset();
  return read ? std::move(output) : nullptr;
}

std::unique_ptr<VeltShot::PendingShot> VeltShot::BeginScreenShotWithRectaa(const Rect& pRect,
                                                                           Camera* pCamera) {
  Camera* camera = CameraOrMain(pCamera, "BeginScreenShotWithRectaa");
  if (!camera || !ContextRuns("BeginScreenShotWithRectaa")) return nullptr;
  auto state = std::make_unique<PendingShot::State>();
  state->plan = PhotoPlan(pRect);
  // The photo's texture is made when the shot is read; a size it would refuse is refused now.
  if (!platform::CheckTextureSize("Texture2D", "GetScreenShotWithRectaa photo",
                                  state->plan.outWidth, state->plan.outHeight) ||
      !WindowInsideView(state->plan)) {
    return nullptr;
  }
  Camera* list[] = {camera};
  state->target = TakeTarget(state->plan, list);
  if (!state->target) return nullptr;
  // What the camera sees now, through the shot's window; the camera gets back its target.
  RenderTexture* previousTarget = camera->TargetTexture();
  const std::optional<Camera::TargetWindow> previousWindow = camera->Window();
  camera->SetTargetTexture(state->target.get());
  camera->SetTargetWindow(state->plan.window);
  state->view = platform::RenderPipeline::Record(*camera);
  camera->SetTargetTexture(previousTarget);
  camera->SetTargetWindow(previousWindow);
  if (!state->view) {
    KeepTarget(std::move(state->target));
    return nullptr;
  }
  auto shot = std::unique_ptr<PendingShot>(new PendingShot(std::move(state)));
  // Only the drawing is queued now. Resolving the samples (or reading them) waits for the
  // rasterizer to finish the drawing, which it does beside the rest of this frame.
  shot->DrawNextPart();
  return shot;
}

void VeltShot::WarmUpScreenShotWithRectaa(const Rect& pRect, Camera* pCamera) {
  // What the GL built lasts as long as its context: a new context is warmed up again.
  static int warmContext = 0;
  Camera* camera = pCamera != nullptr ? pCamera : Camera::Main();
  if (camera == nullptr || !platform::GraphicsDevice::IsStarted() ||
      warmContext == platform::GraphicsDevice::Generation()) {
    return;
  }
  const CapturePlan plan = PhotoPlan(pRect);
  const Camera::TargetWindow& window = *plan.window;
  if (plan.outWidth <= 0 || plan.outHeight <= 0 ||
      plan.outWidth > platform::GraphicsDevice::MaxTextureSize() ||
      plan.outHeight > platform::GraphicsDevice::MaxTextureSize() || window.x < 0 || window.y < 0 ||
      window.x + plan.targetWidth > window.fullWidth ||
      window.y + plan.targetHeight > window.fullHeight) {
    return;
  }
  warmContext = platform::GraphicsDevice::Generation();
  Camera* list[] = {camera};
  Capture(plan, list);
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
