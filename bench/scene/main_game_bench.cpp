// Frames of the "mainGame" scene while the built-in player plays it, as a phone would run them:
// the game's logic alone in each step with the step's tool in the finger (BM_GameFrameLogic/<step>,
// beside BM_FrameBaselineVirtualCalls/1000), a whole frame drawn at 540x960 on the offscreen
// context (BM_GameFrameRender), and the reload that the result popup's next button starts, from
// the press to the first frame of the new level (BM_LevelReload), a cold start: the scene
// loaded with nothing generated yet, to its first drawn frame (BM_ColdStartFirstFrame), and
// BM_GameFrameDraws/<step>/<b>, which draws frames of each step and counts their draw calls,
// with the brows' strands and stray hairs batched into one mesh per set (b = 1, as the game
// runs) and drawn one renderer per hair (b = 0).
// BM_GameFrameLogicUnrated/<step> times the same frames with the rating's components taken out
// of each level (the scorer, its meters and grades, the popup's stars), so that the rating's cost
// per frame reads off beside BM_GameFrameLogic in the same run.
//
// Only the frames measured are timed (manual time): the player's own thinking and the frames that
// bring the scene to the state measured (playing up to the step, a colour choice, the next level)
// run outside the clock. A step that the player finishes before enough frames were timed is
// reached again in the next level, so every timed frame is one of the state named. The player is
// seeded and the host steps a fixed time, so every run times the same frames.
//
// To see where a frame's time goes: perf record --call-graph dwarf on one benchmark, then keep
// the samples under TimedFrame.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/flow/game_action.h"
#include "game/flow/level_manager.h"
#include "game/scene/auto_player.h"
#include "game/scene/host_pointer.h"
#include "game/scene/main_game_scene.h"
#include "game/steps/level_scorer.h"
#include "game/steps/result_rating_view.h"
#include "game/steps/step_meter.h"
#include "game/steps/trace_feedback.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/child_mesh_batch.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_store.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

// The CPU time this thread has used, in seconds. A frame's share of it leaves out the time the
// thread waited for a core, which on a shared machine is most of a slow frame's wall time.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr uint32_t kPlayerSeed = 7;
// Frames the player may take to bring the scene to the measured state once more (a whole
// level is about 3,000); past this the run reports an error instead of spinning.
constexpr int kMaxSetupFrames = 20000;

// A timed frame, kept out of line and not as a tail call so that a sampling profile can tell
// the timed frames (callers of this function) from the untimed play around them.
__attribute__((noinline)) void TimedFrame(platform::HeadlessHost& host) {
  host.Step(1);
  asm volatile("" ::: "memory");
}

// Remembers the player's pointer events as the shared HostPointer hands them to the host: this
// frame's event and whether the pointer is held.
class PointerTracker {
 public:
  enum class Sent { None, Down, Move, Up };

  // The HostPointer's filter: notes the event and lets it through.
  bool Note(HostPointer::Action action) {
    switch (action) {
      case HostPointer::Action::Down:
        held_ = true;
        sent_ = Sent::Down;
        break;
      case HostPointer::Action::Move:
        sent_ = Sent::Move;
        break;
      case HostPointer::Action::Up:
        held_ = false;
        sent_ = Sent::Up;
        break;
    }
    return true;
  }

  bool Held() const { return held_; }
  // This frame's event (sent since the last Take); the next frame starts with none.
  Sent Take() {
    previous_ = last_;
    last_ = sent_;
    sent_ = Sent::None;
    return last_;
  }
  // The event of the frame before the one Take returned.
  Sent Previous() const { return previous_; }

 private:
  bool held_ = false;
  Sent sent_ = Sent::None;
  Sent last_ = Sent::None;
  Sent previous_ = Sent::None;
};

// The scene on a 540x960 headless host, from level 1, with preferences in a folder of the
// bench's own and silent audio. With `render`, the offscreen context runs and RenderFrame can
// be hooked into the frame; without it no context runs at all, so the frame is the game's logic
// alone (the two photos of a level then fail with a logged error and the popup shows empty
// pictures; every step still plays through).
class PlayedGame {
 public:
  explicit PlayedGame(bool render, bool rated = true) : rated_(rated) {
    if (render) {
      platform::GraphicsDevice::RequireOffscreen();
    } else if (platform::GraphicsDevice::IsStarted()) {
      platform::GraphicsDevice::Shutdown();  // an earlier benchmark's context would draw uploads
    }
    platform::App::SetDataRoot(folder_);
    platform::PlayerPrefs::Reopen();
    platform::App::SetSystemLanguage("English");
    LevelManager::SetLevel(1);
    announcement_ = GameAction::GameStep.Subscribe([this](GameStep step) { step_ = step; });
    MainGameScene::Register(host_.Engine().Scenes());
    loaded_ = host_.LoadScene(MainGameScene::kName);
    loadCount_ = LoadCount();
    FindTools();
  }
  ~PlayedGame() {
    SetRendering(false);
    GameAction::GameStep.Unsubscribe(announcement_);
    audio_.reset();
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  bool Loaded() const { return loaded_; }
  // The step announced last in the running scene; none between a reload and the new level's
  // first announcement.
  std::optional<GameStep> Announced() const { return step_; }
  bool Stuck() const { return player_.Stuck(); }
  int LoadCount() { return host_.Engine().Scenes().LoadCount(); }
  const PointerTracker& Sink() const { return tracker_; }

  // Lets the player send this frame's event; returns what it sent.
  PointerTracker::Sent Tick() {
    if (LoadCount() != loadCount_) {
      loadCount_ = LoadCount();
      step_.reset();
      FindTools();
      ApplyBatching();
    }
    player_.Tick();
    return tracker_.Take();
  }
  // Whether the brows' hair sets draw as one mesh each (as built) or one draw per hair.
  void SetBatched(bool on) {
    batched_ = on;
    ApplyBatching();
  }
  // Steps one frame and returns its wall time in seconds; LastFrameCpu() is then its thread
  // CPU time.
  double TimedStep() {
    const double cpuStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    TimedFrame(host_);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    lastFrameCpu_ = ThreadCpuSeconds() - cpuStart;
    return seconds;
  }
  double LastFrameCpu() const { return lastFrameCpu_; }
  void Advance() { host_.Step(1); }

  // Plays (ticks and frames, untimed) until `ready` holds right after a tick, whose event is
  // passed to it; the frame that tick prepared is left for the caller. False if the player got
  // stuck or the state did not come within kMaxSetupFrames.
  template <class Ready>
  bool PlayUntil(Ready ready) {
    for (int frame = 0; frame < kMaxSetupFrames; ++frame) {
      if (ready(Tick())) return true;
      if (Stuck()) return false;
      host_.Step(1);
    }
    return false;
  }

  // True when a tool is held past its hold delay, so that this frame reports a drag to its
  // step (the pointer must still be down after this frame's tick).
  bool ToolAtWork() const {
    if (!tracker_.Held()) return false;
    for (const auto& tool : tools_) {
      if (tool && tool->InDrag && tool->CanHandle) return true;
    }
    return false;
  }

  // Hooks RenderFrame into the frame, or takes it out again.
  void SetRendering(bool on) {
    if (on && !renderHook_) renderHook_ = platform::RenderPipeline::Install(host_.Engine());
    if (!on && renderHook_) {
      host_.Engine().RemovePhaseHook(*renderHook_);
      renderHook_.reset();
    }
  }

 private:
  void ApplyBatching() {
    if (platform::World* world = platform::World::Current()) {
      for (const auto& object : world->Scene().Objects()) {
        for (auto* batch : object->GetComponents<platform::ChildMeshBatch>()) {
          batch->SetEnabled(batched_);
        }
      }
    }
  }
  void FindTools() {
    tools_.clear();
    if (!rated_) RemoveRating();
    if (platform::World* world = platform::World::Current()) {
      for (const auto& object : world->Scene().Objects()) {
        if (DragableModel* tool = object->GetComponent<DragableModel>()) tools_.emplace_back(tool);
      }
    }
  }

  // Takes the rating's components out of the running level, before its first frame.
  static void RemoveRating() {
    platform::World* world = platform::World::Current();
    if (world == nullptr) return;
    std::vector<platform::Component*> doomed;
    for (const auto& object : world->Scene().Objects()) {
      for (platform::Component* c :
           {static_cast<platform::Component*>(object->GetComponent<LevelScorer>()),
            static_cast<platform::Component*>(object->GetComponent<StepMeter>()),
            static_cast<platform::Component*>(object->GetComponent<TraceFeedback>()),
            static_cast<platform::Component*>(object->GetComponent<ResultRatingView>())}) {
        if (c != nullptr) doomed.push_back(c);
      }
    }
    for (platform::Component* c : doomed) world->DestroyImmediate(c);
  }

  // The process id keeps two runs at once (other engineers' benches) out of each other's files.
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("browsalon_main_game_bench_" + std::to_string(getpid()));
  platform::LogCapture log_;  // the photos' errors without a context; keeps the output readable
  platform::HeadlessHost host_{{.width = 540, .height = 960}};
  std::unique_ptr<platform::AudioEngine> audio_ = std::make_unique<platform::AudioEngine>(
      platform::AudioSettings{.output = platform::AudioOutput::Silent});
  PointerTracker tracker_;
  HostPointer hands_{host_, [this](HostPointer::Action action, platform::Vector2) {
                       return tracker_.Note(action);
                     }};
  AutoPlayer player_{hands_, kPlayerSeed};
  std::optional<GameStep> step_;
  int loadCount_ = 0;
  int announcement_ = 0;
  bool loaded_ = false;
  std::optional<int> renderHook_;
  bool batched_ = true;
  std::vector<platform::Handle<DragableModel>> tools_;
  bool rated_ = true;
  double lastFrameCpu_ = 0.0;
};

// The steps a tool is dragged in; the others are timed without a press.
bool HasTool(GameStep step) {
  return step == GameStep::GuideLine || step == GameStep::Culling ||
         step == GameStep::Microblading || step == GameStep::Cream;
}

// A frame of `step` in the state measured: in the tool steps, the tool at work (dragged past
// its hold delay, so the step does its per-frame work on it); in Start and Final any frame but
// the one whose release presses a button (that one reloads the scene: BM_LevelReload).
bool InMeasuredState(const PlayedGame& game, GameStep step, PointerTracker::Sent sent) {
  if (game.Announced() != step) return false;
  if (HasTool(step)) return game.ToolAtWork();
  return sent != PointerTracker::Sent::Up;
}

// Times frames of one step; with `render` each of them is drawn as well.
// Ticks the player; when this frame is not one of the state measured, plays on (undrawn: the
// frames that only bring the scene back are not drawn) until it is. False, with the benchmark
// stopped, when the player no longer reaches it.
template <class Ready>
bool BackInState(PlayedGame& game, Ready ready, benchmark::State& state) {
  if (ready(game.Tick())) return true;
  game.SetRendering(false);
  game.Advance();
  if (game.PlayUntil(ready)) return true;
  state.SkipWithError("the player did not reach the step again");
  return false;
}

void TimeStepFrames(benchmark::State& state, GameStep step, bool render, bool rated = true) {
  PlayedGame game(render, rated);
  if (!game.Loaded()) {
    state.SkipWithError("the mainGame scene did not load");
    return;
  }
  state.SetLabel(ToText(step));
  auto ready = [&](PointerTracker::Sent sent) { return InMeasuredState(game, step, sent); };
  double worst = 0.0, worstCpu = 0.0, cpu = 0.0;
  int timed = 0;
  for (auto _ : state) {
    if (!BackInState(game, ready, state)) break;
    game.SetRendering(render);
    const double seconds = game.TimedStep();
    worst = std::max(worst, seconds);
    worstCpu = std::max(worstCpu, game.LastFrameCpu());
    cpu += game.LastFrameCpu();
    ++timed;
    state.SetIterationTime(seconds);
  }
  // The mean hides the hitches: a step's end (the next announcement, a collider rebuilt for the
  // next step) falls in one of its frames. worst_ms is the slowest frame's wall time; on a
  // loaded machine it is mostly the time the thread waited for a core (a scheduler slice is
  // several milliseconds), so it swings from run to run. worst_cpu_ms is the most CPU time the
  // thread spent in one frame: the work of the slowest frame without the waits, steady enough
  // to compare two benchmarks of one run. The logic frames run on this thread alone, so the two
  // agree on an idle machine; drawn frames also wait for the rasterizer's threads, which only
  // worst_ms counts.
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["worst_cpu_ms"] = worstCpu * 1e3;
  // The mean CPU time of the thread over the frames timed. A drawn frame's wall time also waits
  // for the rasterizer's threads and for cores a loaded machine gives to others; this is the
  // drawing thread's own share (the game, vertex shading, triangle setup), which moves little
  // with the load, so it compares two builds where the wall time cannot.
  state.counters["cpu_ms"] = cpu * 1e3 / std::max(1, timed);
}

// BM_GameFrameLogic/<step number>, labelled with the step's name. 600 frames is several levels'
// worth of each step's measured state; a fixed count keeps a run short, since every frame timed
// costs some untimed play around it.
void BM_GameFrameLogic(benchmark::State& state) {
  TimeStepFrames(state, static_cast<GameStep>(state.range(0)), false);
}
BENCHMARK(BM_GameFrameLogic)
    ->DenseRange(static_cast<int>(GameStep::Start), static_cast<int>(GameStep::Final))
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// The same frames without the rating.
void BM_GameFrameLogicUnrated(benchmark::State& state) {
  TimeStepFrames(state, static_cast<GameStep>(state.range(0)), false, false);
}
BENCHMARK(BM_GameFrameLogicUnrated)
    ->DenseRange(static_cast<int>(GameStep::Start), static_cast<int>(GameStep::Final))
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// BM_GameFrameRender/540x960/<step number>: the frames BM_GameFrameLogic times, each drawn as
// well (in the cream step the layer's mesh changes every frame, so each drawn frame also
// uploads it).
void BM_GameFrameRender(benchmark::State& state) {
  TimeStepFrames(state, static_cast<GameStep>(state.range(0)), true);
}
BENCHMARK(BM_GameFrameRender)
    ->Name("BM_GameFrameRender/540x960")
    ->DenseRange(static_cast<int>(GameStep::Start), static_cast<int>(GameStep::Final))
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The rasterizer's own floor for a frame: one opaque textured quad over the whole 540x960 screen
// (the main camera's target: the screen, single-sampled, depth tested), drawn and presented as
// the game's frames are. BM_GameFrameRender/540x960 reads against it.
void BM_FullscreenQuadBaseline(benchmark::State& state) {
  platform::GraphicsDevice::RequireOffscreen();
  platform::HeadlessHost host({.width = 540, .height = 960});
  platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
  cameraObject->GetTransform()->SetPosition({0, 0, -1});
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetMainTagged(true);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1.0f);
  auto quad = platform::Primitives::Quad(2.0f * 540.0f / 960.0f * 1.01f, 2.02f);
  auto texture = platform::Texture2D::Create(512, 512, platform::TextureFormat::RGBA32, true);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      texture->SetPixel32(x, y, platform::Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255));
    }
  }
  texture->Apply(true);
  platform::Material material(platform::Shader::Find("BrowSalon/Unlit"), "quad");
  material.SetTexture("_MainTex", texture.get());
  platform::GameObject* object = platform::GameObject::Create("quad");
  object->AddComponent<platform::MeshFilter>()->SetMesh(quad.get());
  object->AddComponent<platform::MeshRenderer>()->SetMaterial(&material);
  const int hook = platform::RenderPipeline::Install(host.Engine());
  for (auto _ : state) {
    const auto start = Clock::now();
    TimedFrame(host);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  host.Engine().RemovePhaseHook(hook);
}
BENCHMARK(BM_FullscreenQuadBaseline)
    ->Name("BM_FullscreenQuadBaseline/540x960")
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Frames of each step drawn at 540x960, with their draw calls counted (every camera: the main
// camera and the UI). The second argument turns the brows' hair batches on (1) or off (0), so the
// two counts and times compare in one run.
void BM_GameFrameDraws(benchmark::State& state) {
  const auto step = static_cast<GameStep>(state.range(0));
  PlayedGame game(true);
  if (!game.Loaded()) {
    state.SkipWithError("the mainGame scene did not load");
    return;
  }
  game.SetBatched(state.range(1) != 0);
  state.SetLabel(ToText(step) + (state.range(1) != 0 ? " batched" : " per hair"));
  auto ready = [&](PointerTracker::Sent sent) { return InMeasuredState(game, step, sent); };
  double draws = 0.0;
  int mostDraws = 0;
  for (auto _ : state) {
    if (!BackInState(game, ready, state)) break;
    game.SetRendering(true);
    platform::RenderPipeline::ResetDrawCount();
    state.SetIterationTime(game.TimedStep());
    const int count = platform::RenderPipeline::DrawCount();
    draws += count;
    mostDraws = std::max(mostDraws, count);
  }
  state.counters["draws"] = draws / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["draws_max"] = mostDraws;
}
BENCHMARK(BM_GameFrameDraws)
    ->ArgsProduct({benchmark::CreateDenseRange(static_cast<int>(GameStep::Start),
                                               static_cast<int>(GameStep::Final), 1),
                   {0, 1}})
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// BM_MainCameraSamples/540x960/<step>/<samples>: what multisampling the main camera would cost.
// The frames BM_GameFrameRender times, with the main camera drawing into a 540x960 target of 1 or
// 4 samples (resolved every frame, as a multisampled screen would be) instead of the screen, and
// each frame waited for, so that the two sample counts compare in one run. The screen itself is
// single-sampled; the photos draw with 4 samples.
void BM_MainCameraSamples(benchmark::State& state) {
  const auto step = static_cast<GameStep>(state.range(0));
  const int samples = static_cast<int>(state.range(1));
  PlayedGame game(true);
  if (!game.Loaded()) {
    state.SkipWithError("the mainGame scene did not load");
    return;
  }
  auto target = platform::RenderTexture::Create(540, 960, 24, samples, "main camera samples");
  if (!target) {
    state.SkipWithError("the multisampled target could not be made");
    return;
  }
  state.SetLabel(ToText(step) + " " + std::to_string(samples) + "x");
  auto ready = [&](PointerTracker::Sent sent) { return InMeasuredState(game, step, sent); };
  for (auto _ : state) {
    if (!BackInState(game, ready, state)) break;
    game.SetRendering(true);
    platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) {
      state.SkipWithError("the scene has no main camera");
      break;
    }
    camera->SetTargetTexture(target.get());
    const auto start = Clock::now();
    game.TimedStep();
    target->Resolve();
    platform::GraphicsDevice::Finish();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    camera->SetTargetTexture(nullptr);
  }
}
BENCHMARK(BM_MainCameraSamples)
    ->Name("BM_MainCameraSamples/540x960")
    ->ArgsProduct({{static_cast<int>(GameStep::Microblading), static_cast<int>(GameStep::Final)},
                   {1, 4}})
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// The result popup's next button press (the frame whose release clicks it: the old scene is
// destroyed and the new one built at its end) and the new level's first frame (every start
// hook, the first announcement). Each reload needs a whole level played first, so the count is
// fixed.
void BM_LevelReload(benchmark::State& state) {
  PlayedGame game(false);
  if (!game.Loaded()) {
    state.SkipWithError("the mainGame scene did not load");
    return;
  }
  // A click is a press and a release in consecutive frames; a lone release in Final is the
  // sponge let go as the cream step ends. The popup has other buttons than next (the video
  // offer), so the click timed is the first one whose frame reloads the scene.
  constexpr int kMaxClicks = 8;
  auto atClick = [&](PointerTracker::Sent sent) {
    return game.Announced() == GameStep::Final && sent == PointerTracker::Sent::Up &&
           game.Sink().Previous() == PointerTracker::Sent::Down;
  };
  for (auto _ : state) {
    double seconds = 0.0;
    bool reloaded = false, atPress = true;
    for (int click = 0; click < kMaxClicks && atPress && !reloaded; ++click) {
      atPress = game.PlayUntil(atClick);
      if (!atPress) break;
      const int loads = game.LoadCount();
      seconds = game.TimedStep();
      reloaded = game.LoadCount() == loads + 1;
    }
    if (!atPress) {
      state.SkipWithError("the player did not reach the result popup");
      break;
    }
    if (!reloaded) {
      state.SkipWithError("no click of the result popup reloaded the scene");
      break;
    }
    game.Tick();
    seconds += game.TimedStep();
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_LevelReload)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// A cold start of the game in a running process: every generated asset dropped, then the scene
// loaded (which generates the head, its brows and hair, the tools, the textures and the looks
// it uses) and its first frame run and drawn at 540x960. The process's own start and the GL
// context come on top (browsalon --headless --frames 1 measures those).
void BM_ColdStartFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    platform::Resources::UnloadAll();
    const auto start = Clock::now();
    PlayedGame game(true);
    if (!game.Loaded()) {
      state.SkipWithError("the mainGame scene did not load");
      break;
    }
    game.SetRendering(true);
    game.Advance();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_ColdStartFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
