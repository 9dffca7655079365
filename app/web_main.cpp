// The game in a web page: the browser build's entry point (Emscripten, WebGL 2).
//
// The browser owns the loop: main() mounts the saved progress over IndexedDB and returns; once
// the files are in place the game starts and runs one animation frame at a time. The page's
// address chooses the mode:
//   index.html                       the game, played with touch or the mouse, with sound
//   index.html?autoplay=1&levels=N   the built-in player plays N levels through pointer input
//       &seed=S                      its seed (default 1)
//       &frames=F                    game frames per animation frame, only the last drawn
//                                    (default 1: real speed; tests play faster)
//       &hold=1                      it waits on the last level's result popup until the page
//                                    calls Module._browsalon_continue()
// The page's tests read browsalon_state() (a JSON text) and the markers set on <body>
// (data-started, data-result, data-finished, data-errors): see platform/web/web_page.h.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "game/flow/game_action.h"
#include "game/flow/level_manager.h"
#include "game/scene/auto_player.h"
#include "game/scene/host_pointer.h"
#include "game/scene/level_watcher.h"
#include "game/scene/main_game_scene.h"
#include "game/sculpt/guide_line_control.h"
#include "game/sculpt/guide_line_templet.h"
#include "game/sculpt/line_view.h"
#include "game/steps/guide_line_step.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/window_host.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/web/web_page.h"

namespace {

using platform::Vector2;
using platform::Vector3;

constexpr const char* kPersistentFolder = "/persist";
// Game seconds the result popup shows before the player goes on (its opening animation).
constexpr double kResultSettleSeconds = 1.5;
// A level that has not ended after this much game time is given up.
constexpr double kLevelTimeoutSeconds = 420.0;

struct WebOptions {
  bool autoplay = false;
  int levels = 1;
  uint32_t seed = 1;
  bool holdResult = false;
  int framesPerTick = 1;
};

// A whole number from the address, or `fallback` (logged) when it is not one within bounds.
long long NumberParameter(const char* name, long long fallback, long long low, long long high) {
  const std::string text = platform::web::QueryParameter(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < low || value > high) {
    platform::Log::Warning("browsalon: the address's " + std::string(name) + "=" + text +
                           " is not a whole number in " + std::to_string(low) + ".." +
                           std::to_string(high) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

WebOptions ReadOptions() {
  WebOptions options;
  options.autoplay = platform::web::QueryParameter("autoplay") == "1";
  options.levels = static_cast<int>(NumberParameter("levels", 1, 1, 1000));
  options.seed = static_cast<uint32_t>(NumberParameter("seed", 1, 0, 4294967295LL));
  options.holdResult = platform::web::QueryParameter("hold") == "1";
  options.framesPerTick = static_cast<int>(NumberParameter("frames", 1, 1, 64));
  return options;
}

class WebGame {
 public:
  explicit WebGame(WebOptions options) : options_(options), log_(true) {}

  bool Start();
  void Tick();
  std::string State() const;
  void Continue() { holding_ = false; }

 private:
  platform::Engine& Engine() { return headless_ ? headless_->Engine() : window_->Engine(); }
  void FitWindow();
  void TickAutoplay();
  void FollowAutoplay();
  void Finish(bool finished, const std::string& why);

  WebOptions options_;
  platform::LogCapture log_;
  std::unique_ptr<platform::AudioEngine> audio_;
  std::unique_ptr<platform::WindowHost> window_;      // the game, played by a person
  std::unique_ptr<platform::HeadlessHost> headless_;  // the built-in player's run
  std::unique_ptr<game::HostPointer> pointer_;
  std::unique_ptr<game::AutoPlayer> player_;
  std::unique_ptr<game::LevelWatcher> watcher_;
  platform::SubscriptionId announceId_ = 0;
  std::string step_ = "none";
  int64_t frame_ = 0, levelStart_ = 0, resultFrame_ = -1;
  int levelsDone_ = 0;
  bool photosReady_ = false, holding_ = false, done_ = false, drawn_ = false;
};

std::unique_ptr<WebGame> theGame;

bool WebGame::Start() {
  platform::App::SetDataRoot(kPersistentFolder);
  platform::PlayerPrefs::Reopen();
  const platform::web::Viewport viewport = platform::web::ReadViewport();
  const int cssWidth = std::max(1, viewport.cssWidth), cssHeight = std::max(1, viewport.cssHeight);
  announceId_ = game::GameAction::GameStep.Subscribe(
      [this](game::GameStep step) { step_ = game::ToText(step); });
  if (options_.autoplay) {
    // The run is played on the fixed step of the desktop's autoplay, at the page's pixel size.
    const int width = static_cast<int>(cssWidth * viewport.pixelRatio);
    const int height = static_cast<int>(cssHeight * viewport.pixelRatio);
    headless_ = std::make_unique<platform::HeadlessHost>(
        platform::HostSettings{.width = width, .height = height, .seed = options_.seed});
    if (!platform::GraphicsDevice::Start(platform::BackendKind::Window, cssWidth, cssHeight)) {
      Finish(false, "no WebGL 2 context");
      return false;
    }
    audio_ = std::make_unique<platform::AudioEngine>(
        platform::AudioSettings{.output = platform::AudioOutput::Silent});
    pointer_ = std::make_unique<game::HostPointer>(*headless_);
    player_ = std::make_unique<game::AutoPlayer>(*pointer_, options_.seed);
    watcher_ = std::make_unique<game::LevelWatcher>(headless_->Engine().Scenes());
    watcher_->OnPhotosReady = [this](const platform::Texture2D&, const platform::Texture2D&) {
      photosReady_ = true;
      resultFrame_ = frame_;
    };
    watcher_->OnLevelFinished = [this] {
      ++levelsDone_;
      levelStart_ = frame_;
      photosReady_ = false;
      resultFrame_ = -1;
    };
    game::MainGameScene::Register(headless_->Engine().Scenes());
    if (!headless_->LoadScene(game::MainGameScene::kName)) {
      Finish(false, "the scene did not load");
      return false;
    }
    watcher_->Update();
  } else {
    window_ = std::make_unique<platform::WindowHost>(cssWidth, cssHeight);
    if (!window_->Start()) {
      platform::web::MarkPage("error", "no WebGL 2 context");
      return false;
    }
    audio_ = std::make_unique<platform::AudioEngine>();
    game::MainGameScene::Register(window_->Engine().Scenes());
    if (!window_->LoadScene(game::MainGameScene::kName)) return false;
  }
  platform::web::MarkPage("started", "1");
  return true;
}

// Keeps the canvas on the whole viewport at the device's pixel density, and the engine's safe
// area on the page's safe-area insets.
void WebGame::FitWindow() {
  const platform::web::Viewport viewport = platform::web::ReadViewport();
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (viewport.cssWidth > 0 && viewport.cssHeight > 0 &&
        (width != viewport.cssWidth || height != viewport.cssHeight)) {
      SDL_SetWindowSize(window, viewport.cssWidth, viewport.cssHeight);
    }
  }
  platform::ScreenInfo& screen = Engine().Screen();
  const float scale = viewport.pixelRatio;
  const float left = viewport.insetLeft * scale, bottom = viewport.insetBottom * scale;
  const float safeWidth = screen.width - left - viewport.insetRight * scale;
  const float safeHeight = screen.height - bottom - viewport.insetTop * scale;
  if (safeWidth > 0 && safeHeight > 0) {
    screen.safeX = left;
    screen.safeY = bottom;
    screen.safeWidth = safeWidth;
    screen.safeHeight = safeHeight;
  }
}

void WebGame::Tick() {
  if (window_) {
    FitWindow();
    if (!window_->RunFrame()) emscripten_cancel_main_loop();
  } else if (headless_ && !done_ && !holding_) {
    TickAutoplay();
  }
  if (!drawn_) {
    drawn_ = true;
    platform::web::MarkFirstFrame();
  }
}

void WebGame::TickAutoplay() {
  for (int i = 0; i < options_.framesPerTick && !done_ && !holding_; ++i) {
    if (resultFrame_ < 0 ||
        static_cast<double>(frame_ - resultFrame_) / game::AutoPlayer::kFrameRate >=
            kResultSettleSeconds) {
      player_->Tick();
    }
    headless_->Step(1);
    ++frame_;
    FollowAutoplay();
  }
  platform::RenderPipeline::RenderFrame();
}

// After each autoplay frame: the level's end, the result to look at, a stuck player.
void WebGame::FollowAutoplay() {
  watcher_->Update();
  if (levelsDone_ >= options_.levels) {
    Finish(true, "");
    return;
  }
  const int64_t settleFrames =
      static_cast<int64_t>(kResultSettleSeconds * game::AutoPlayer::kFrameRate);
  if (resultFrame_ >= 0 && frame_ - resultFrame_ == settleFrames - 1 &&
      levelsDone_ + 1 >= options_.levels) {
    // The popup has opened: the last level's result is what the page's tests look at.
    platform::web::MarkPage("result", "1");
    if (options_.holdResult) holding_ = true;
  }
  const bool timedOut = static_cast<double>(frame_ - levelStart_) / game::AutoPlayer::kFrameRate >
                        kLevelTimeoutSeconds;
  if (player_->Stuck() || timedOut) {
    Finish(false, "level " + std::to_string(game::LevelManager::Level()) +
                      " did not finish (stopped at frame " + std::to_string(frame_) + ")");
  }
}

void WebGame::Finish(bool finished, const std::string& why) {
  done_ = true;
  if (!why.empty()) platform::Log::Error("browsalon: " + why);
  const int errors = log_.Count(platform::LogLevel::Error);
  const int warnings = log_.Count(platform::LogLevel::Warning);
  std::printf("browsalon: autoplay %s after %d level(s), %lld frames: %d errors, %d warnings\n",
              finished ? "finished" : "stopped", levelsDone_, static_cast<long long>(frame_),
              errors, warnings);
  platform::web::MarkPage("errors", std::to_string(errors));
  platform::web::MarkPage("finished", finished ? "1" : "0");
}

// A point in the page's CSS pixels (origin top left) for a screen point of the engine.
std::string PagePoint(Vector2 screen, const platform::ScreenInfo& info, float pixelRatio) {
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return "null";
  const float x = screen.x / pixelRatio,
              y = (static_cast<float>(info.height) - screen.y) / pixelRatio;
  return "[" + std::to_string(x) + "," + std::to_string(y) + "]";
}

std::string WebGame::State() const {
  WebGame& self = const_cast<WebGame&>(*this);
  const platform::ScreenInfo& screen = self.Engine().Screen();
  const float ratio = platform::web::ReadViewport().pixelRatio;
  std::string guide = "null";
  const game::GuideLineStep* step = platform::World::FindFirst<game::GuideLineStep>();
  const game::GuideLineControl* control = step ? step->m_guideLineControl.Get() : nullptr;
  const platform::Camera* camera = platform::Camera::Main();
  if (control != nullptr && control->m_dragModel && camera != nullptr) {
    const platform::GameObject* pen = control->m_dragModel->GetGameObject();
    const bool strokeLeft =
        control->Templet_Noraml && control->DragLineIndex < control->Templet_Noraml->LineCount();
    const game::LineView* line =
        strokeLeft ? control->Templet_Noraml->GetLine(control->DragLineIndex) : nullptr;
    const int last = line != nullptr ? line->GetTransform()->ChildCount() - 1 : -1;
    auto toScreen = [camera](Vector3 world) {
      const Vector3 s = camera->WorldToScreenPoint(world);
      return Vector2{s.x, s.y};
    };
    const Vector3 penAt = pen->GetTransform()->Position();
    Vector3 pressAt = penAt;
    if (const auto* box = pen->GetComponent<platform::BoxCollider>()) {
      pressAt = box->GetBounds().center;
    }
    const bool handsAway =
        !control->m_handAnim || !control->m_handAnim->GetGameObject()->ActiveInHierarchy();
    guide = "{\"strokes\":" + std::to_string(control->DragLineIndex) + ",\"ready\":" +
            (pen->ActiveInHierarchy() && handsAway && last >= 0 ? "true" : "false") +
            ",\"press\":" + PagePoint(toScreen(pressAt), screen, ratio) +
            ",\"pen\":" + PagePoint(toScreen(penAt), screen, ratio) + ",\"end\":" +
            (last >= 0 ? PagePoint(toScreen(line->GetPoint(last)->Position()), screen, ratio)
                       : std::string("null")) +
            "}";
  }
  return "{\"mode\":\"" + std::string(options_.autoplay ? "autoplay" : "play") +
         "\",\"frame\":" + std::to_string(frame_) +
         ",\"level\":" + std::to_string(game::LevelManager::Level()) + ",\"step\":\"" + step_ +
         "\",\"levelsDone\":" + std::to_string(levelsDone_) +
         ",\"photos\":" + (photosReady_ ? "true" : "false") +
         ",\"errors\":" + std::to_string(log_.Count(platform::LogLevel::Error)) +
         ",\"warnings\":" + std::to_string(log_.Count(platform::LogLevel::Warning)) +
         ",\"screen\":[" + std::to_string(screen.width) + "," + std::to_string(screen.height) +
         "],\"guide\":" + guide + "}";
}

void StorageReady() {
  if (!theGame->Start()) {
    platform::web::MarkPage("finished", "0");
    return;
  }
  emscripten_set_main_loop([] { theGame->Tick(); }, 0, 0);
}

}  // namespace

extern "C" {

// The game's state as a JSON text, for the page's tests: mode, frame, stored level, the step
// announced last, levels done, whether the result's photos are ready, the error and warning
// counts, the screen in device pixels, and the guide-line stroke on offer (CSS pixels from the
// top left: where to press the pen, where the pen is, where the stroke ends).
EMSCRIPTEN_KEEPALIVE const char* browsalon_state() {
  static std::string text;
  text = theGame ? theGame->State() : std::string("null");
  return text.c_str();
}

// Lets a run started with hold=1 go on from the result popup.
EMSCRIPTEN_KEEPALIVE void browsalon_continue() {
  if (theGame) theGame->Continue();
}

}  // extern "C"

int main() {
  theGame = std::make_unique<WebGame>(ReadOptions());
  platform::web::MountPersistentFolder(kPersistentFolder, StorageReady);
  return 0;
}
