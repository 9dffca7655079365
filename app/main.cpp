#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay_run.h"
#include "app/command_line.h"
#include "app/output_folder.h"
#include "app/render_test_scene.h"
#include "game/capture/velt_shot.h"
#include "game/data/language_settings.h"
#include "game/scene/main_game_scene.h"
#include "game/scene/player_settings.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/texture2d.h"
#include "platform/render/window_host.h"
#include "platform/storage/player_prefs.h"

namespace {

int RunHeadless(const app::Options& options) {
  platform::HeadlessHost host;
  if (!options.noRender) {
    if (!platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, host.Settings().width,
                                         host.Settings().height)) {
      std::fprintf(stderr,
                   "browsalon: no OpenGL ES 3.0 context for the headless renderer "
                   "(set SDL_VIDEODRIVER=offscreen, or pass --no-render for a logic-only run)\n");
      return 1;
    }
    platform::RenderPipeline::Install(host.Engine());
  }
  host.Engine().Scenes().Register("empty", [] {});
  if (!host.LoadScene("empty")) return 1;
  host.Step(options.frames);
  platform::Log::Info("browsalon: ran " + std::to_string(options.frames) + " frames headless");
  return 0;
}

int RunRenderTest(const std::string& path) {
  constexpr int kWidth = 540, kHeight = 960;
  platform::HeadlessHost host({.width = kWidth, .height = kHeight});
  if (!platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, kWidth, kHeight)) {
    std::fprintf(stderr,
                 "browsalon: --render-test needs an OpenGL ES 3.0 context and none could be made "
                 "(set SDL_VIDEODRIVER=offscreen on a machine with Mesa)\n");
    return 1;
  }
  platform::RenderPipeline::Install(host.Engine());
  std::unique_ptr<app::RenderTestScene> scene;
  host.Engine().Scenes().Register("renderTest",
                                  [&scene] { scene = app::RenderTestScene::Build(); });
  if (!host.LoadScene("renderTest")) return 1;
  host.Step(1);
  auto image = platform::Texture2D::Create(kWidth, kHeight, platform::TextureFormat::RGB24, false,
                                           "render test");
  if (!image || !image->ReadPixels(platform::Rect(0, 0, kWidth, kHeight), 0, 0)) return 1;
  if (!game::WritePng(*image, path, "browsalon --render-test")) return 1;
  platform::Log::Info("browsalon: wrote the render test to " + path);
  return 0;
}

// The game in a window: mouse or touch, sound on.
int RunWindowed(const app::Options& options) {
  if (!options.dataDir.empty()) {
    std::string error;
    if (!app::PrepareWritableFolder(options.dataDir, "--data-dir", error)) {
      std::fprintf(stderr, "browsalon: %s\n", error.c_str());
      return 2;
    }
    platform::App::SetDataRoot(options.dataDir);
    platform::PlayerPrefs::Reopen();
  }
  if (!options.language.empty())
    game::LanguageSettings::SetLanguage(game::PlayerSettings::FromCode(options.language));
  platform::WindowHost host(options.size.width, options.size.height);
  if (!host.Start()) {
    std::fprintf(stderr, "browsalon: no window with an OpenGL ES 3.0 context could be opened\n");
    return 1;
  }
  platform::AudioEngine audio;
  game::MainGameScene::Register(host.Engine().Scenes());
  if (!host.LoadScene(game::MainGameScene::kName)) return 1;
  return host.Run();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "browsalon: %s\n%s", error.c_str(), app::kUsage);
    return 2;
  }
  if (!options->renderTestPath.empty()) return RunRenderTest(options->renderTestPath);
  if (options->autoplay) return app::RunAutoplay(*options);
  if (options->headless) return RunHeadless(*options);
  return RunWindowed(*options);
}
