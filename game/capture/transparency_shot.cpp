/*
 * Derives transparency from two opaque captures of one camera. TakeShot captures the screen on
 * white and then on black, Combine compares the two pixel by pixel, and the result is written as a
 * numbered PNG. Both captures happen within one call, so the background colour is what differs
 * between them. The camera must clear to its background colour for that difference to appear.
 */
#include "game/capture/transparency_shot.h"

#include <cstdio>
#include <filesystem>

#include "game/capture/velt_shot.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/math/mathf.h"

namespace game {

using platform::Color;
using platform::Texture2D;

std::string TransparencyShot::ShotFileName(int frame) {
  char name[32];
  // Frame 7 gives "0007 shot.png" and 12345 gives "12345 shot.png"; the longest int makes 20
  // characters, which fits the buffer.
  std::snprintf(name, sizeof name, "%04d shot.png", frame);
  return name;
}

// Both captures must have the same size: the loops run over the white one's size and read the
// black one at the same coordinates.
std::unique_ptr<Texture2D> TransparencyShot::Combine(const Texture2D& white,
                                                     const Texture2D& black) {
  auto output = Texture2D::Create(white.Width(), white.Height(), platform::TextureFormat::RGBA32,
                                  true, "TransparencyShot");
  if (!output) return nullptr;
  for (int x = 0; x < output->Width(); ++x) {
    for (int y = 0; y < output->Height(); ++y) {
      const Color w = white.GetPixel(x, y);
      const Color b = black.GetPixel(x, y);
      // A pixel the scene covers fully looks the same on both backgrounds, so d is 0 and it is
      // kept as it is; an empty one goes from 1 to 0, so d is 1. With red 0.75 on white and 0.25
      // on black, d is 0.5 and the white capture's pixel is halved, its red becoming 0.375.
      const float d = w.r - b.r;  // the red channel estimates 1 - coverage
      // The tolerance absorbs float rounding, so empty pixels become exactly zero rather than a
      // faint remainder.
      if (platform::Mathf::Approximately(d, 1.0f)) {
        output->SetPixel(x, y, Color(0, 0, 0, 0));
      } else {
        output->SetPixel(x, y, w * (1.0f - d));
      }
    }
  }
  output->Apply();
  return output;
}

std::string TransparencyShot::TakeShot() {
  platform::Camera* cam = camera.Get();
  if (cam == nullptr) {
    platform::Log::Error("TransparencyShot: no camera set on [" +
                         (GetGameObject() ? GetGameObject()->Name() : Name()) + "]");
    return {};
  }
  platform::ScreenInfo screen;
  if (platform::Engine* engine = platform::Engine::Current()) screen = engine->Screen();
  const platform::Rect whole(0, 0, static_cast<float>(screen.width),
                             static_cast<float>(screen.height));
  // Each background has to be set before its own capture, white first, since Combine subtracts the
  // second from the first.
  cam->SetBackgroundColor(Color(1, 1, 1, 1));
  auto white = VeltShot::GetScreenShotWithRect(whole, cam, platform::TextureFormat::RGB24);
  cam->SetBackgroundColor(Color(0, 0, 0, 1));
  auto black = VeltShot::GetScreenShotWithRect(whole, cam, platform::TextureFormat::RGB24);
  if (!white || !black) return {};
  auto output = Combine(*white, *black);
  if (!output) return {};
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    std::filesystem::create_directories(folder, error);
  const std::string path = folder + "/" + ShotFileName(videoFrame);
  if (!WritePng(*output, path, "TransparencyShot")) return {};
  // Counted only after a successful write, so a failed shot leaves its number to the next one.
  ++videoFrame;
  return path;
}

void TransparencyShot::Update() {
  platform::Engine* engine = platform::Engine::Current();
  // GetKeyDown reports the press and not the holding, so a held key takes one shot.
  if (engine && engine->Input().GetKeyDown(platform::KeyCode::T)) TakeShot();
}

}  // namespace game
