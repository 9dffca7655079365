/*
 * Turns the command line into one run and hands that run's result back as the process exit code.
 * Without the headless option the game opens in a window; with it, the choice is between a render
 * test written to a picture, an autoplay run and a plain run of an empty scene. The runners here
 * share one order: build a host, start what draws, register a scene under a name, load it by that
 * name, then step or run. Code 2 means the command line or its data folder was refused, and code 1
 * that a runner here could not start or finish.
 */
#include <cstdio>
#include <filesystem>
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
#include "platform/core/heap_settings.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/texture2d.h"
#include "platform/render/window_host.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"

namespace {

// Steps an engine that holds no game content. With noRender neither the graphics device nor the
// pipeline is set up, so this path needs no OpenGL context at all.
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
  // The scene's builder does nothing, but LoadScene still needs a registered name to load.
  host.Engine().Scenes().Register("empty", [] {});
  if (!host.LoadScene("empty")) return 1;
  host.Step(options.frames);
  platform::Log::Info("browsalon: ran " + std::to_string(options.frames) + " frames headless");
  return 0;
}

// Draws one frame of a built-in scene offscreen and saves it as a PNG. The host, the device and
// the image all take their size from the same two constants, so the picture covers the whole
// screen pixel for pixel.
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
  // Declared after the host, so it is destroyed before it. The builder below fills it through a
  // reference, which keeps the scene's objects alive after LoadScene returns, for the step that
  // draws them.
  std::unique_ptr<app::RenderTestScene> scene;
  host.Engine().Scenes().Register("renderTest",
                                  [&scene] { scene = app::RenderTestScene::Build(); });
  if (!host.LoadScene("renderTest")) return 1;
  // The read-back below needs a drawn frame, so this step has to come first.
  host.Step(1);
  auto image = platform::Texture2D::Create(kWidth, kHeight, platform::TextureFormat::RGB24, false,
                                           "render test");
  if (!image || !image->ReadPixels(platform::Rect(0, 0, kWidth, kHeight), 0, 0)) return 1;
  if (!game::WritePng(*image, path, "browsalon --render-test")) return 1;
  platform::Log::Info("browsalon: wrote the render test to " + path);
  return 0;
}

// Which assets a run uses, for telling an installed copy from a build tree's.
void LogAssetsFolder() {
  platform::Log::Info("browsalon " + std::string(app::kVersion) + ": assets in " +
                      platform::Resources::Root().string());
}

// The installed icon beside the executable: <prefix>/bin/browsalon and
// <prefix>/share/icons/hicolor/256x256/apps/browsalon.png. The build tree has the same layout
// (build/app/browsalon, build/share/icons/...), so a build-tree window gets the icon too.
std::filesystem::path WindowIcon() {
  const std::filesystem::path executable = platform::App::ExecutableFolder();
  // Without this return the path below would become the relative "share/icons/...", looked up in
  // whatever folder the game was started from.
  if (executable.empty()) return {};
  return executable.parent_path() / "share/icons/hicolor/256x256/apps/browsalon.png";
}

// The game in a window: mouse or touch, sound on.
int RunWindowed(const app::Options& options) {
  // The folder is checked before it becomes the data root, so an unusable one ends the run with
  // code 2 before any window opens. An empty option leaves the root as it is.
  if (!options.dataDir.empty()) {
    std::string error;
    if (!app::PrepareWritableFolder(options.dataDir, "--data-dir", error)) {
      std::fprintf(stderr, "browsalon: %s\n", error.c_str());
      return 2;
    }
    platform::App::SetDataRoot(options.dataDir);
    // Reopened only once the root has moved, and before the language and the scene are set up.
    platform::PlayerPrefs::Reopen();
  }
  if (!options.language.empty())
    game::LanguageSettings::SetLanguage(game::PlayerSettings::FromCode(options.language));
  platform::WindowSettings settings;
  settings.title = "Brow Salon";
  settings.placement.width = options.size.width;
  settings.placement.height = options.size.height;
  settings.iconFile = WindowIcon();
  settings.minimumSide = app::kMinScreenSide;
  settings.appId = "com.browsalon.game";  // the desktop entry's id (app/install/)
  platform::WindowHost host(settings, options.sizeGiven);
  std::string why;
  // Started is the one result that goes on; the others print their reason and end with code 1.
  switch (host.Start(&why)) {
    case platform::WindowHost::StartResult::Started:
      break;
    case platform::WindowHost::StartResult::NoDisplay:
      std::fprintf(stderr,
                   "browsalon: no display found (%s): start it from a desktop session, or use "
                   "--headless (see --help)\n",
                   why.c_str());
      return 1;
    case platform::WindowHost::StartResult::NoContext:
      std::fprintf(stderr, "browsalon: no window with an OpenGL ES 3.0 context could be opened\n");
      return 1;
  }
  LogAssetsFolder();
  // Nothing below names this object: it is here for its lifetime. It exists before the scene
  // loads, lasts until Run returns, and is destroyed before the host, which was declared earlier.
  platform::AudioEngine audio;
  game::MainGameScene::Register(host.Engine().Scenes());
  if (!host.LoadScene(game::MainGameScene::kName)) return 1;
  return host.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // Stays the first statement, ahead of the strings and vectors that main allocates below.
  platform::ApplyHeapSettings();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseCommandLine(args, error);
  // A refused command line puts the reason and the usage on stderr with code 2; asked-for help
  // goes to stdout with code 0, so it can be piped.
  if (!options) {
    std::fprintf(stderr, "browsalon: %s\n%s", error.c_str(), app::kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(app::kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("browsalon %s\n", app::kVersion);
    return 0;
  }
  if (!options->headless) return RunWindowed(*options);
  LogAssetsFolder();
  // The order decides when several are set: a render test path wins over autoplay, and the plain
  // run is what remains.
  if (!options->renderTestPath.empty()) return RunRenderTest(options->renderTestPath);
  if (options->autoplay) return app::RunAutoplay(*options);
  return RunHeadless(*options);
}
