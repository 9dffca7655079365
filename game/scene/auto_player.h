// The built-in player: plays the running "mainGame" scene through pointer input alone, as a
// person would. It looks at the scene (where the tools, hairs, lines and buttons are on the
// screen, which step is running) and answers with at most one pointer event per frame: it traces
// each guide line with the pen, sweeps the razor over the stray hairs, picks a pigment, draws
// strokes with the knife and presses next, builds the cream with the pencil and wipes it with the
// sponge, and presses next on the result.
//
// It never changes the game's state but through its pointer events, and it draws no number from
// the engine's random generator (its own choices come from its own seeded generator), so a run
// replayed from its recorded pointer events alone plays out the same.
//
//   AutoPlayer player(sink, seed);
//   for (;;) { player.Tick(); host.Step(1); }
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "game/flow/game_step.h"
#include "platform/core/object.h"
#include "platform/math/rotation.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

class CreamStep;
class CullStep;
class DragableModel;
class FinalStep;
class GameManager;
class GuideLineStep;
class MicrobladingStep;

// Where the player's pointer events go (the host, a recorder, or both). Positions are screen
// pixels, origin at the bottom left.
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void Down(platform::Vector2 position) = 0;
  virtual void Move(platform::Vector2 position) = 0;
  virtual void Up(platform::Vector2 position) = 0;
};

// How the player plays. The default is a careful artist; the other choices play a step badly
// on purpose, so that tests can tell good play from bad.
struct PlayStyle {
  // Presses and lets go of the pen on each guide line without tracing it.
  bool tapGuideLines = false;
  // Draws the blade's strokes on the forehead above the brow.
  bool strokesOffBrow = false;
  // Picks the pigment farthest from the customer's brow colour.
  bool farthestPigment = false;
};

class AutoPlayer {
 public:
  // Seconds a step may run without the player getting it done before it gives up.
  static constexpr double kStepTimeoutSeconds = 60.0;
  // Frames per second of the fixed step the player counts time in.
  static constexpr double kFrameRate = 60.0;

  AutoPlayer(PointerSink& sink, uint32_t seed, PlayStyle style = {});

  // Looks at the scene and sends this frame's pointer event, if any. Call once before each
  // frame is stepped.
  void Tick();

  // True once a step ran past kStepTimeoutSeconds; the player then stops acting.
  bool Stuck() const { return stuck_; }
  // Taps buttons with a press and a release in the same frame (a quick tap within one slow
  // frame) rather than a frame apart; the one place the player sends two events in a frame.
  bool TapWithinOneFrame = false;
  // Called once per announced step at a moment that shows it (the tool at work, the colour
  // panel, the cream, the result popup), after the event of that frame was sent.
  std::function<void(GameStep)> OnShowcase;

 private:
  struct Scene {
    platform::Handle<GameManager> manager;
    platform::Handle<GuideLineStep> guide;
    platform::Handle<CullStep> cull;
    platform::Handle<MicrobladingStep> blade;
    platform::Handle<CreamStep> cream;
    platform::Handle<FinalStep> finalStep;
  };

  void FindScene();
  void BeginStep(GameStep step);
  void PlayGuideLine();
  void PlayCulling();
  void PlayMicroblading();
  void PlayCream();
  void PlayFinal();
  void PlayStart();

  // Pointer primitives.
  void Press(platform::Vector2 at);
  void Release();
  void Click(const platform::GameObject* button);
  bool ClickInProgress();
  // Moves the held pointer so that `point` (a world point that moves with the held tool) goes
  // toward `target`, at most `maxPixels` this frame; true once it is there.
  bool Steer(platform::Vector3 point, platform::Vector3 target, float maxPixels);
  platform::Vector2 PressPointOf(const DragableModel& tool) const;
  double StepSeconds() const { return static_cast<double>(stepFrames_) / kFrameRate; }
  double PhaseSeconds() const { return static_cast<double>(phaseFrames_) / kFrameRate; }
  void NextPhase(int phase);
  // Seconds after the result popup shows before the player looks at it and moves on.
  double ResultSettleSeconds() const;
  void Showcase();
  uint32_t NextRandom();
  int ChoosePigment();
  bool StrokeAt(int k, platform::Vector3& start, platform::Vector3& end) const;

  PointerSink& sink_;
  PlayStyle style_;
  uint32_t random_;
  Scene scene_;
  GameStep step_ = GameStep::Start;
  int announced_ = -1;
  int64_t stepFrames_ = 0;
  int64_t phaseFrames_ = 0;
  int phase_ = 0;
  int counter_ = 0;
  int target_ = 0;
  bool down_ = false;
  bool clickPending_ = false;
  bool showcased_ = false;
  bool stuck_ = false;
  platform::Vector2 pointer_{0.0f, 0.0f};
  std::set<const void*> skipped_;
  const void* chasing_ = nullptr;
  int64_t chaseFrames_ = 0;
};

}  // namespace game
