// A level's rating: one score per worked step (0..1, measured from the work itself) and the
// stars they earn (1..3). A step the level does not run has no score and does not count.
//
// How each measure becomes a score (the thresholds are the constants below):
//   guide lines   per traced line the lower of a distance score (full at a mean distance of
//                 kTraceGoodMm or less, none at kTraceBadMm) and a coverage score (full at
//                 kCoverGood of the line's length, none at kCoverBad); the step's score is the
//                 mean over its lines (a line never traced scores 0);
//   shaving       the lower of a share score (full when kCutGood of the hairs were cut, none at
//                 kCutBad) and a time score (full within kShaveGoodSeconds, kShaveSlowScore at
//                 kShaveSlowSeconds or longer);
//   microblading  the lower of the inside score (full when kInsideGood of the stroke length lay
//                 in the brow region, none at kInsideBad) and the pigment score (1 for the
//                 pigment nearest the customer's brow colour in OKLab, 0 for the farthest,
//                 linear in the distance between; 0 when none was picked);
//   cream         the mean of the wipe score (the sponge's sub-progression against the step's
//                 end at 0.54, capped at 1) and the evenness score (full when the spread, the
//                 standard deviation of the layer's weights where the pencil reached, is
//                 kSpreadGood or less, none at kSpreadBad).
// Stars: three when every score is at least kThreeStarsMin and their mean at least
// kThreeStarsMean; two when every score is at least kTwoStarsMin and the mean at least
// kTwoStarsMean; one otherwise (every finished level earns one). A level without a scored step
// earns three.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/flow/game_step.h"

namespace game::rating {

// Linear from 0 at `bad` to 1 at `good`, clamped; works for either order of the two.
float Ramp(float value, float bad, float good);

struct StepScores {
  std::optional<float> guideLine, culling, microblading, cream;

  // The score of `step`, if it has one.
  std::optional<float> Of(GameStep step) const;
  std::optional<float>* Slot(GameStep step);
};

class LevelRating {
 public:
  static constexpr float kTraceGoodMm = 1.2f;
  static constexpr float kTraceBadMm = 4.0f;
  static constexpr float kCoverGood = 0.85f;
  static constexpr float kCoverBad = 0.3f;
  static constexpr float kCutGood = 0.75f;
  static constexpr float kCutBad = 0.4f;
  static constexpr float kShaveGoodSeconds = 20.0f;
  static constexpr float kShaveSlowSeconds = 60.0f;
  static constexpr float kShaveSlowScore = 0.5f;
  static constexpr float kInsideGood = 0.8f;
  static constexpr float kInsideBad = 0.3f;
  static constexpr float kWipeDone = 0.54f;
  static constexpr float kSpreadGood = 0.15f;
  static constexpr float kSpreadBad = 0.4f;

  static constexpr float kThreeStarsMin = 0.7f;
  static constexpr float kThreeStarsMean = 0.85f;
  static constexpr float kTwoStarsMin = 0.3f;
  static constexpr float kTwoStarsMean = 0.55f;

  static float TraceLineScore(float meanDistanceMm, float coverage);
  static float ShavingScore(int cut, int total, float seconds);
  // `pigmentDistance` from the brow colour; `nearest` and `farthest` over the pigments offered.
  static float PigmentScore(float pigmentDistance, float nearest, float farthest);
  static float MicrobladingScore(float insideShare, float pigmentScore);
  static float CreamScore(float subProgression, float weightSpread);

  static int Stars(const StepScores& scores);
};

}  // namespace game::rating
