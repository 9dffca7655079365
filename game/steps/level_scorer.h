// Watches a level's work as it is done and rates it (the measures and rules of game/rating):
// every trace of a guide line against its line, the hairs the razor cut and the time it took,
// the blade's strokes against the brow region the guide lines outline and the pigment against
// the customer's brow colour, and the evenness of the cream layer. When Final is announced it
// scores the steps and turns the scores into stars; the best stars of the stored level number go
// into the preferences when the result's next button is pressed (or the scene is torn down
// first), so the preferences file is written outside the frames of play, in the frame that
// writes the next level anyway.
//
// It only listens: to the announcements, the pigment picks and the drags of the steps' tools,
// and it reads the steps' public state; it changes nothing in them, so every step completes
// exactly as it does without it. A step the level does not announce gets no score. Missing
// references leave their step unscored (and are reported once at start).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/flow/game_data_base.h"
#include "game/flow/game_step.h"
#include "game/rating/brow_region.h"
#include "game/rating/level_rating.h"
#include "game/rating/trace_measure.h"
#include "platform/scene/behaviour.h"

namespace game {

class CommonButton;
class CreamStep;
class CullStep;
class FinalStep;
class GuideLineControl;
class MicrobladingStep;

class LevelScorer : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<GuideLineControl> Guide;
  platform::Handle<CullStep> Cull;
  platform::Handle<MicrobladingStep> Blade;
  platform::Handle<CreamStep> Cream;
  platform::Handle<FinalStep> Final;

  // One traced guide line, in the order traced.
  struct Trace {
    int line = 0;
    float meanDistanceMm = 0.0f;
    float coverage = 0.0f;
    float score = 0.0f;
  };
  // The measures behind the scores, for reports and tests.
  struct Measures {
    std::vector<Trace> traces;
    int hairsCut = 0, hairsTotal = 0;
    float shavingSeconds = 0.0f;
    float strokeLengthMm = 0.0f, strokeInsideShare = 0.0f;
    int pigment = 0;  // 0: none picked
    float pigmentDistance = -1.0f;
    float creamSpread = 0.0f, creamSubProgression = 0.0f;
  };

  const Measures& GetMeasures() const { return measures_; }
  const rating::StepScores& Scores() const { return scores_; }
  // 1..3 from the Final announcement on; 0 before.
  int Stars() const { return stars_; }
  // The best stars of this level number with this level's rating (0 before it).
  int BestStars() const { return best_; }
  // The brow region with the strokes laid so far (empty without guide lines).
  const rating::BrowRegion& Region() const { return region_; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnStep(GameStep step);
  void OnSelect(ItemType type, int32_t index);
  void OnPenDrag(int32_t state);
  void OnKnifeDrag(int32_t state);
  // Ends the measuring of the step that was running when `next` was announced.
  void FinishStep(GameStep step);
  void FinishCulling();
  void FinishMicroblading();
  void FinishCream();
  void Rate();
  void OnNext(CommonButton* button);
  // Writes the best stars once, if this level was rated.
  void KeepBest();
  bool PrepareLines();
  platform::Vector2 OnSkin(platform::Vector3 world) const;

  std::optional<GameStep> current_;
  double stepStart_ = 0.0;
  std::vector<std::vector<platform::Vector2>> lines_;
  bool linesReady_ = false;
  std::optional<rating::TraceMeasure> trace_;
  int traceLine_ = -1;
  std::vector<bool> scored_;
  rating::BrowRegion region_;
  std::optional<platform::Vector2> lastStroke_;
  double strokeLength_ = 0.0, strokeInside_ = 0.0;
  bool switchSeen_ = false;
  Measures measures_;
  rating::StepScores scores_;
  int stars_ = 0;
  int best_ = 0;
  int32_t ratedLevel_ = 0;
  bool bestKept_ = true;
};

}  // namespace game
