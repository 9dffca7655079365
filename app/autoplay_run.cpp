#include "app/autoplay_run.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/output_folder.h"
#include "app/pointer_recording.h"
#include "app/run_report.h"
#include "game/capture/velt_shot.h"
#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/scene/auto_player.h"
#include "game/scene/main_game_scene.h"
#include "game/steps/final_step.h"
#include "game/steps/level_scorer.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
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

void Fail(const std::string& message) {
  std::fprintf(stderr, "browsalon: %s\n", message.c_str());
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

game::FinalStep* FindFinalStep() {
  platform::World* world = platform::World::Current();
  if (world == nullptr) return nullptr;
  for (const auto& object : world->Scene().Objects()) {
    if (auto* step = object->GetComponent<game::FinalStep>()) return step;
  }
  return nullptr;
}

const game::LevelScorer* FindLevelScorer() {
  platform::World* world = platform::World::Current();
  if (world == nullptr) return nullptr;
  for (const auto& object : world->Scene().Objects()) {
    if (auto* scorer = object->GetComponent<game::LevelScorer>()) return scorer;
  }
  return nullptr;
}

// Each worked step's score, rounded to three decimals, by step name.
std::vector<std::pair<std::string, double>> ScoresOf(const game::LevelScorer& scorer) {
  std::vector<std::pair<std::string, double>> scores;
  for (GameStep step :
       {GameStep::GuideLine, GameStep::Culling, GameStep::Microblading, GameStep::Cream}) {
    if (const std::optional<float> score = scorer.Scores().Of(step)) {
      scores.emplace_back(game::ToText(step),
                          std::round(static_cast<double>(*score) * 1000.0) / 1000.0);
    }
  }
  return scores;
}

// Sends the player's pointer events to the host and, when recording, into the recording.
class HostSink : public game::PointerSink {
 public:
  HostSink(platform::HeadlessHost& host, PointerRecorder* recorder, const int64_t& frame)
      : host_(host), recorder_(recorder), frame_(frame) {}
  void Down(Vector2 p) override { Send(PointerEvent::Kind::Down, p); }
  void Move(Vector2 p) override { Send(PointerEvent::Kind::Move, p); }
  void Up(Vector2 p) override { Send(PointerEvent::Kind::Up, p); }

  static void Apply(platform::HeadlessHost& host, PointerEvent::Kind kind, Vector2 p) {
    switch (kind) {
      case PointerEvent::Kind::Down:
        host.PointerDown(p);
        break;
      case PointerEvent::Kind::Move:
        host.PointerMove(p);
        break;
      case PointerEvent::Kind::Up:
        host.PointerUp(p);
        break;
    }
  }

 private:
  void Send(PointerEvent::Kind kind, Vector2 p) {
    // Off-screen positions are clamped onto the screen, as a finger's would be.
    p.x = std::max(0.0f, p.x);
    p.y = std::max(0.0f, p.y);
    Apply(host_, kind, p);
    if (recorder_ != nullptr) recorder_->Add(frame_, kind, p.x, p.y);
  }
  platform::HeadlessHost& host_;
  PointerRecorder* recorder_;
  const int64_t& frame_;
};

// Watches a replay: the player's judgement of the scene without its hands, so that screenshots
// are taken at the same moments as in the recorded run.
class NullSink : public game::PointerSink {
 public:
  void Down(Vector2) override {}
  void Move(Vector2) override {}
  void Up(Vector2) override {}
};

struct Folders {
  std::filesystem::path out;
};

bool PrepareFolders(const Options& options, Folders& folders) {
  std::string error;
  if (!PrepareWritableFolder(options.outDir, "--out", error)) {
    Fail(error);
    return false;
  }
  folders.out = options.outDir;
  if (!options.dataDir.empty()) {
    if (!PrepareWritableFolder(options.dataDir, "--data-dir", error)) {
      Fail(error);
      return false;
    }
    platform::App::SetDataRoot(options.dataDir);
    platform::PlayerPrefs::Reopen();
  }
  return true;
}

}  // namespace

int RunAutoplay(const Options& options) {
  Folders folders;
  if (!PrepareFolders(options, folders)) return 2;
  const RecordingHeader header{PointerRecording::kFormatVersion, options.size.width,
                               options.size.height, options.seed, options.levels};
  std::optional<PointerReplayer> replayer;
  if (!options.replayPath.empty()) {
    std::string error;
    std::optional<PointerRecording> recording = PointerRecording::Load(options.replayPath, error);
    if (!recording) {
      Fail(error);
      return 2;
    }
    const std::string mismatch = ReplayMismatch(recording->Header(), header);
    if (!mismatch.empty()) {
      Fail("--replay " + options.replayPath + ": " + mismatch);
      return 2;
    }
    replayer.emplace(std::move(*recording));
  }
  std::optional<PointerRecorder> recorder;
  if (!options.recordPath.empty()) recorder.emplace(header);

  const int width = options.size.width, height = options.size.height;
  platform::HeadlessHost host({.width = width, .height = height, .seed = options.seed});
  if (!platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, width, height)) {
    Fail(
        "--autoplay needs an OpenGL ES 3.0 context for the offscreen renderer and none could be "
        "made (set SDL_VIDEODRIVER=offscreen on a machine with Mesa)");
    return 1;
  }
  platform::RenderPipeline::Install(host.Engine());
  platform::AudioEngine audio({.output = platform::AudioOutput::Silent});
  platform::LogCapture log;
  RunReport report(options.seed, width, height, options.levels);

  int64_t frame = 0;
  HostSink hostSink(host, recorder ? &*recorder : nullptr, frame);
  NullSink watchSink;
  game::AutoPlayer player(replayer ? static_cast<game::PointerSink&>(watchSink) : hostSink,
                          options.seed);
  std::optional<GameStep> showcase;
  player.OnShowcase = [&showcase](GameStep step) { showcase = step; };

  auto flushLog = [&] {
    for (const platform::LogEntry& entry : log.Entries()) {
      if (entry.level == platform::LogLevel::Info) continue;
      report.CountLog(entry.level);
      std::fprintf(stderr, "[%s] %s\n",
                   entry.level == platform::LogLevel::Error ? "error" : "warning",
                   entry.message.c_str());
    }
    log.Clear();
  };

  game::MainGameScene::Register(host.Engine().Scenes());
  int finished = 0;
  int storedLevel = 0;
  int64_t levelStart = 0;
  bool photosWritten = false;
  // The running scene's final step, looked up once per scene.
  platform::Handle<game::FinalStep> finalStep;
  int seenLoads = host.Engine().Scenes().LoadCount();
  bool begun = false;
  int64_t replayEnd = -1;
  // A new scene means the next button ended a level: close it and open the next one. Called
  // after every frame and before an announcement is put down, since the new scene may announce
  // its first step within the frame that loaded it.
  auto followScene = [&] {
    const int loads = host.Engine().Scenes().LoadCount();
    if (loads == seenLoads) return;
    seenLoads = loads;
    flushLog();
    if (begun) {
      report.FinishLevel();
      ++finished;
    }
    begun = true;
    photosWritten = false;
    finalStep = FindFinalStep();
    levelStart = frame;
    storedLevel = game::LevelManager::Level();
    if (finished < options.levels) report.BeginLevel(storedLevel);
  };
  const platform::SubscriptionId announceId =
      game::GameAction::GameStep.Subscribe([&](GameStep step) {
        followScene();
        if (finished < options.levels) report.AddStep(game::ToText(step), frame);
      });
  bool stuck = !host.LoadScene(game::MainGameScene::kName);
  followScene();
  while (!stuck && finished < options.levels) {
    if (replayer) {
      for (const PointerEvent& event : replayer->EventsAt(frame)) {
        HostSink::Apply(host, event.kind, {event.x, event.y});
      }
    }
    player.Tick();
    host.Step(1);
    ++frame;
    const std::string name = "level" + std::to_string(storedLevel);
    if (showcase) {
      const std::string file = name + "_" + game::ToText(*showcase) + ".png";
      const std::unique_ptr<platform::Texture2D> shot = ReadScreen(width, height);
      if (shot == nullptr) {
        platform::Log::Error("browsalon: cannot read the screen for the screenshot " + file);
      } else if (game::WritePng(*shot, (folders.out / file).string(), "browsalon --autoplay")) {
        report.AddScreenshot(file);
      }
      showcase.reset();
    }
    game::FinalStep* final = photosWritten ? nullptr : finalStep.Get();
    game::PlayerControl* face = game::PlayerControl::Instance();
    if (final != nullptr && final->m_resultPopup && final->m_resultPopup->ActiveInHierarchy() &&
        face != nullptr && face->StartTexture && face->EndTexture) {
      photosWritten = true;
      if (const game::LevelScorer* scorer = FindLevelScorer()) {
        report.SetRating(scorer->Stars(), ScoresOf(*scorer));
      }
      for (const auto& [suffix, texture] : {std::pair{"_before.png", face->StartTexture.get()},
                                            {"_after.png", face->EndTexture.get()}}) {
        const std::string file = name + suffix;
        if (game::WritePng(*texture, (folders.out / file).string(), "browsalon --autoplay")) {
          report.AddPhoto(file);
        }
      }
    }
    followScene();
    if (finished >= options.levels) break;
    // A scene whose level could not be read never starts a step: say so instead of waiting.
    if (frame - levelStart == 1) {
      const game::GameManager* manager = game::GameManager::instance();
      if (manager == nullptr || manager->StepList == nullptr || manager->StepList->empty()) {
        Fail("level " + std::to_string(storedLevel) +
             " has no step list to play (the level list could not be read; see the errors above)");
        stuck = true;
        continue;
      }
    }
    // A replay whose events have all been sent cannot finish a level on its own any more.
    if (replayer && replayer->Finished()) {
      if (replayEnd < 0) replayEnd = frame;
      if (static_cast<double>(frame - replayEnd) / game::AutoPlayer::kFrameRate >
          kReplayGraceSeconds) {
        Fail("--replay " + options.replayPath + ": the recording ended at frame " +
             std::to_string(replayer->LastFrame()) + " but level " + std::to_string(storedLevel) +
             " had not finished; a replay must start from the stored level the recorded run "
             "started from (replay with a fresh --data-dir)");
        stuck = true;
        continue;
      }
    }
    const bool timedOut = static_cast<double>(frame - levelStart) / game::AutoPlayer::kFrameRate >
                          kLevelTimeoutSeconds;
    if (player.Stuck() || timedOut) {
      Fail("level " + std::to_string(storedLevel) + " did not finish (stopped at frame " +
           std::to_string(frame) + (player.Stuck() ? ", a step did not end" : "") + ")");
      stuck = true;
    }
  }
  flushLog();
  game::GameAction::GameStep.Unsubscribe(announceId);

  std::string error;
  bool wrote = report.Write(folders.out, error);
  if (!wrote) Fail(error);
  if (recorder && !recorder->Save(options.recordPath, error)) {
    Fail(error);
    wrote = false;
  }
  if (replayer && replayer->Skipped() > 0) {
    Fail("--replay " + options.replayPath + ": " + std::to_string(replayer->Skipped()) +
         " recorded events were never reached");
  }
  return report.Finished() && wrote ? 0 : 1;
}

}  // namespace app
