#include "app/autoplay_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_stats.h"
#include "app/output_folder.h"
#include "app/pointer_recording.h"
#include "app/run_report.h"
#include "game/capture/velt_shot.h"
#include "game/data/language_settings.h"
#include "game/flow/game_step.h"
#include "game/flow/level_manager.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/auto_player.h"
#include "game/scene/host_pointer.h"
#include "game/scene/level_watcher.h"
#include "game/scene/main_game_scene.h"
#include "game/scene/player_settings.h"
#include "game/scene/rating_hud.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/texture2d.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/player_prefs.h"

namespace app {
namespace {

using game::GameStep;
using platform::Vector2;

// A level that has not ended after this much game time is given up (the player gives up a
// single step after a minute).
constexpr double kLevelTimeoutSeconds = 420.0;
// How long a replay may run on after its last recorded event before it is given up (the recorded
// run ended with its last event, the press that reloads the scene).
constexpr double kReplayGraceSeconds = 3.0;
// The software the PNG files name.
constexpr const char* kSoftware = "browsalon --autoplay";

void Print(const std::string& message) {
  std::fprintf(stderr, "browsalon: %s\n", message.c_str());
}

PointerEvent::Kind KindOf(game::HostPointer::Action action) {
  switch (action) {
    case game::HostPointer::Action::Down:
      return PointerEvent::Kind::Down;
    case game::HostPointer::Action::Move:
      return PointerEvent::Kind::Move;
    case game::HostPointer::Action::Up:
      return PointerEvent::Kind::Up;
  }
  return PointerEvent::Kind::Move;
}

game::HostPointer::Action ActionOf(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down:
      return game::HostPointer::Action::Down;
    case PointerEvent::Kind::Move:
      return game::HostPointer::Action::Move;
    case PointerEvent::Kind::Up:
      return game::HostPointer::Action::Up;
  }
  return game::HostPointer::Action::Move;
}

std::unique_ptr<platform::Texture2D> ReadScreen(int width, int height) {
  auto image = platform::Texture2D::Create(width, height, platform::TextureFormat::RGB24, false,
                                           "screenshot");
  if (!image ||
      !image->ReadPixels(
          platform::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0)) {
    return nullptr;
  }
  return image;
}

// Watches a replay: the player's judgement of the scene without its hands, so that screenshots
// are taken at the same moments as in the recorded run.
class NullSink : public game::PointerSink {
 public:
  void Down(Vector2) override {}
  void Move(Vector2) override {}
  void Up(Vector2) override {}
};

// One autoplay run, in four phases:
//   Prepare  checks the folders and the recordings before anything plays (exit 2 when bad);
//   Start    brings up the renderer, the player and the game scene (exit 1 without a renderer);
//   Play     steps frames until every level was played or the run stops;
//   Finish   writes the recording and the report, and prints what the log still holds.
// The warnings and errors the game logs are printed and counted into the report whenever the
// run reaches a point where they belong to one level (a level's start and end, a stop, the end
// of the run), and always before a message of the run's own, so that message follows its cause.
class AutoplayRun {
 public:
  explicit AutoplayRun(const Options& options)
      : options_(options),
        out_(options.outDir),
        report_(options.seed, options.size.width, options.size.height, options.levels) {}

  int Run() {
    if (!Prepare()) return 2;
    if (!Start()) return 1;
    Play();
    return Finish();
  }

 private:
  int Width() const { return options_.size.width; }
  int Height() const { return options_.size.height; }
  bool Playing() const { return finished_ < options_.levels; }
  std::string LevelName() const { return "level" + std::to_string(storedLevel_); }

  // --- Prepare ---

  bool Prepare() {
    // The command line refuses these already; a caller that builds its options in code gets the
    // same answer before anything is written.
    if (Width() < kMinScreenSide || Height() < kMinScreenSide || Width() > kMaxScreenSide ||
        Height() > kMaxScreenSide) {
      return Refuse("--size " + std::to_string(Width()) + "x" + std::to_string(Height()) +
                    " cannot be played: each side must be " + std::to_string(kMinScreenSide) +
                    ".." + std::to_string(kMaxScreenSide) + " pixels");
    }
    std::string error;
    if (!PrepareWritableFolder(out_, "--out", error)) return Refuse(error);
    if (!options_.dataDir.empty()) {
      if (!PrepareWritableFolder(options_.dataDir, "--data-dir", error)) return Refuse(error);
      platform::App::SetDataRoot(options_.dataDir);
      platform::PlayerPrefs::Reopen();
    }
    if (!options_.language.empty())
      game::LanguageSettings::SetLanguage(game::PlayerSettings::FromCode(options_.language));
    if (!options_.recordPath.empty() &&
        !PrepareWritableFile(options_.recordPath, "--record", error)) {
      return Refuse(error);
    }
    const RecordingHeader header{.version = PointerRecording::kFormatVersion,
                                 .width = Width(),
                                 .height = Height(),
                                 .seed = options_.seed,
                                 .levels = options_.levels,
                                 .startLevel = game::LevelManager::Level()};
    if (!options_.replayPath.empty()) {
      std::optional<PointerRecording> recording =
          PointerRecording::Load(options_.replayPath, error);
      if (!recording) return Refuse("--replay " + error);
      const std::string mismatch = ReplayMismatch(recording->Header(), header);
      if (!mismatch.empty()) return Refuse("--replay " + options_.replayPath + ": " + mismatch);
      replayer_.emplace(std::move(*recording));
    }
    if (!options_.recordPath.empty()) recorder_.emplace(header);
    return true;
  }

  // Prints the log and then `message`; false.
  bool Refuse(const std::string& message) {
    PrintLog();
    Print(message);
    return false;
  }

  // --- Start ---

  bool Start() {
    host_ = std::make_unique<platform::HeadlessHost>(
        platform::HostSettings{.width = Width(), .height = Height(), .seed = options_.seed});
    if (!platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, Width(), Height())) {
      return Refuse(
          "--autoplay needs an OpenGL ES 3.0 context for the offscreen renderer and none could be "
          "made (set SDL_VIDEODRIVER=offscreen on a machine with Mesa)");
    }
    platform::RenderPipeline::Install(host_->Engine());
    audio_.emplace(platform::AudioSettings{.output = platform::AudioOutput::Silent});

    game::HostPointer::Filter record;
    if (recorder_) {
      record = [this](game::HostPointer::Action action, Vector2 at) {
        return recorder_->Add(frame_, KindOf(action), at.x, at.y);
      };
    }
    hands_ = std::make_unique<game::HostPointer>(*host_, std::move(record));
    player_ = std::make_unique<game::AutoPlayer>(
        replayer_ ? static_cast<game::PointerSink&>(watchOnly_) : *hands_, options_.seed);
    player_->OnShowcase = [this](GameStep step) { showcase_ = step; };

    watcher_ = std::make_unique<game::LevelWatcher>(host_->Engine().Scenes());
    watcher_->OnLevelFinished = [this] { LevelFinished(); };
    watcher_->OnLevelBegun = [this](int32_t level) { LevelBegun(level); };
    watcher_->OnStepAnnounced = [this](GameStep step) { StepAnnounced(step); };
    watcher_->OnPhotosReady = [this](const platform::Texture2D& before,
                                     const platform::Texture2D& after) {
      PhotosReady(before, after);
    };

    game::MainGameScene::Register(host_->Engine().Scenes());
    if (!host_->LoadScene(game::MainGameScene::kName)) {
      Stop(std::string("the game scene ") + game::MainGameScene::kName +
           " could not be loaded (see the errors above)");
    }
    watcher_->Update();
    adShown_ = game::AdBreaks::OnAdShown.Subscribe([this](const std::string& kind, int level) {
      ads_.push_back({{"kind", kind}, {"level", level}, {"frame", frame_}});
    });
    return true;
  }

  // --- Play ---

  void Play() {
    while (!stopped_ && Playing()) {
      PlayFrame();
      if (Playing()) CheckProgress();
    }
    PrintLog();
  }

  void PlayFrame() {
    if (replayer_) {
      for (const PointerEvent& event : replayer_->EventsAt(frame_)) {
        hands_->Send(ActionOf(event.kind), {event.x, event.y});
      }
    }
    player_->Tick();
    const int loads = host_->Engine().Scenes().LoadCount();
    // The high-water mark starts over at each frame, so that it tells the frame's own peak; the
    // run keeps the highest of them as the process's peak.
    const bool framePeaks = ResetPeakMemory();
    const auto start = std::chrono::steady_clock::now();
    host_->Step(1);
    // The frame's own drawing is finished inside its time: the rasterizer runs beside the main
    // thread, so without the wait a frame's drawing would count in whichever later frame waits
    // for it, or in none when a screenshot's read-back (outside the clock) waits for it.
    platform::GraphicsDevice::Finish();
    // The frame that loaded the next level's scene (at its end) counts to the level it ended.
    if (host_->Engine().Scenes().LoadCount() != loads) frameStats_.SetPhase("load");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    MemoryUse memory = ReadMemoryUse();
    if (framePeaks) memory.framePeak = memory.peakResident;
    processPeak_ = std::max(processPeak_, memory.peakResident);
    memory.peakResident = processPeak_;
    frameStats_.Add(seconds, memory);
    ++frame_;
    if (showcase_) {
      TakeScreenshot(*showcase_);
      showcase_.reset();
    }
    watcher_->Update();
  }

  // Stops a run that cannot end its level any more.
  void CheckProgress() {
    // A scene whose level could not be read never starts a step: say so instead of waiting.
    if (frame_ - levelStart_ == 1 && !watcher_->HasSteps()) {
      Stop("level " + std::to_string(storedLevel_) +
           " has no step list to play (the level list could not be read; see the errors above)");
      return;
    }
    // A replay whose events have all been sent cannot finish a level on its own any more.
    if (replayer_ && replayer_->Finished()) {
      if (replayEnd_ < 0) replayEnd_ = frame_;
      if (Seconds(frame_ - replayEnd_) > kReplayGraceSeconds) {
        const std::string ran =
            replayer_->LastFrame() < 0
                ? "the recording holds no pointer events"
                : "the recording ended at frame " + std::to_string(replayer_->LastFrame());
        Stop("--replay " + options_.replayPath + ": " + ran + " but level " +
             std::to_string(storedLevel_) +
             " had not finished; a replay must start from the stored level the recorded run "
             "started from (replay with a fresh --data-dir)");
        return;
      }
    }
    if (player_->Stuck() || Seconds(frame_ - levelStart_) > kLevelTimeoutSeconds) {
      Stop("level " + std::to_string(storedLevel_) + " did not finish (stopped at frame " +
           std::to_string(frame_) + (player_->Stuck() ? ", a step did not end" : "") + ")");
    }
  }

  static double Seconds(int64_t frames) {
    return static_cast<double>(frames) / game::AutoPlayer::kFrameRate;
  }

  // Ends Play. The run did not finish: `reason` is printed after the log that led to it and
  // counts as an error of the level (and the run) in the report.
  void Stop(const std::string& reason) {
    PrintLog();
    report_.CountLog(platform::LogLevel::Error);
    Print(reason);
    stopped_ = true;
  }

  void TakeScreenshot(GameStep step) {
    const std::string file = LevelName() + "_" + game::ToText(step) + ".png";
    const std::unique_ptr<platform::Texture2D> shot = ReadScreen(Width(), Height());
    if (shot == nullptr) {
      platform::Log::Error("browsalon: cannot read the screen for the screenshot " + file);
    } else if (game::WritePng(*shot, (out_ / file).string(), kSoftware)) {
      report_.AddScreenshot(file);
    }
  }

  // --- What the levels show ---

  void LevelBegun(int32_t level) {
    PrintLog();
    levelStart_ = frame_;
    storedLevel_ = level;
    frameStats_.SetPhase("begin");
    if (Playing()) report_.BeginLevel(level);
  }

  void StepAnnounced(GameStep step) {
    frameStats_.SetPhase(game::ToText(step));
    if (Playing()) report_.AddStep(game::ToText(step), frame_);
  }

  void PhotosReady(const platform::Texture2D& before, const platform::Texture2D& after) {
    for (const auto& [suffix, photo] :
         {std::pair{"_before.png", &before}, {"_after.png", &after}}) {
      const std::string file = LevelName() + suffix;
      if (game::WritePng(*photo, (out_ / file).string(), kSoftware)) report_.AddPhoto(file);
    }
    // The level was rated when its result step began, before the photos showed.
    if (const std::optional<game::RatingSummary> rating = game::CurrentRating()) {
      report_.SetLevelField("stars", rating->stars);
      nlohmann::ordered_json scores = nlohmann::ordered_json::object();
      for (const auto& [step, score] : rating->scores) scores[step] = score;
      report_.SetLevelField("scores", std::move(scores));
    }
  }

  void LevelFinished() {
    PrintLog();
    frameStats_.WriteTo(report_);
    report_.FinishLevel();
    ++finished_;
  }

  // --- Finish ---

  // The game is closed first, so that what its teardown logs is counted too. The recording goes
  // before the report, so that a failure to save it is counted in the report; each failure's
  // cause in the log is printed before the message that names the file.
  int Finish() {
    if (Playing()) frameStats_.WriteTo(report_);  // a level the run stopped in
    RecordSettings();
    CloseGame();
    bool wrote = true;
    std::string error;
    if (recorder_ && !recorder_->Save(options_.recordPath, error)) {
      Refuse(error);
      wrote = false;
    }
    PrintLog();
    if (!report_.Write(out_, error)) {
      Refuse(error);
      wrote = false;
    }
    if (replayer_ && replayer_->Skipped() > 0) {
      Print("--replay " + options_.replayPath + ": " + std::to_string(replayer_->Skipped()) +
            " recorded events were never reached");
    }
    return report_.Finished() && wrote ? 0 : 1;
  }

  // The player's choices in force at the end of the run.
  void RecordSettings() {
    report_.SetRunField("ads_shown", ads_);
    report_.SetRunField("language", game::ToText(game::LanguageSettings::Language()));
    report_.SetRunField("sound", game::PlayerSettings::SoundOn());
    report_.SetRunField("music", game::PlayerSettings::MusicOn());
    report_.SetRunField("ads", game::PlayerSettings::AdsOn());
  }

  void CloseGame() {
    if (adShown_ != 0) game::AdBreaks::OnAdShown.Unsubscribe(adShown_);
    adShown_ = 0;
    watcher_.reset();
    player_.reset();
    hands_.reset();
    audio_.reset();
    host_.reset();
  }

  // Prints the warnings and errors logged since the last call and counts them into the report.
  void PrintLog() {
    for (const platform::LogEntry& entry : log_.Entries()) {
      if (entry.level == platform::LogLevel::Info) continue;
      report_.CountLog(entry.level);
      std::fprintf(stderr, "[%s] %s\n",
                   entry.level == platform::LogLevel::Error ? "error" : "warning",
                   entry.message.c_str());
    }
    log_.Clear();
  }

  const Options& options_;
  const std::filesystem::path out_;
  RunReport report_;
  FrameStats frameStats_;    // the frames of the level playing
  int64_t processPeak_ = 0;  // the most memory the process held in any frame so far
  std::optional<PointerReplayer> replayer_;
  std::optional<PointerRecorder> recorder_;

  // Made by Start, closed by CloseGame in the reverse order (the audio engine goes before the
  // engine it hooks into).
  std::unique_ptr<platform::HeadlessHost> host_;
  std::optional<platform::AudioEngine> audio_;
  std::unique_ptr<game::HostPointer> hands_;
  NullSink watchOnly_;
  std::unique_ptr<game::AutoPlayer> player_;
  std::unique_ptr<game::LevelWatcher> watcher_;

  std::optional<GameStep> showcase_;
  int64_t frame_ = 0;
  // Levels played to their end.
  int finished_ = 0;
  int32_t storedLevel_ = 0;
  int64_t levelStart_ = 0;
  // The frame on which a replay had handed out its last event.
  int64_t replayEnd_ = -1;
  bool stopped_ = false;
  // Every ad the game showed: kind, level, frame.
  nlohmann::ordered_json ads_ = nlohmann::ordered_json::array();
  platform::SubscriptionId adShown_ = 0;
  // Last, so that it goes first: anything logged after it (a teardown after a failed Start)
  // reaches stderr directly.
  platform::LogCapture log_;
};

}  // namespace

int RunAutoplay(const Options& options) {
  return AutoplayRun(options).Run();
}

}  // namespace app
