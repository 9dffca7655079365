/*
 * Turns raw measurements into scores from 0 to 1, and those scores into stars. Ramp does the
 * scaling for the score functions. Most of them take the lower of two parts, so a strong part
 * cannot make up for a weak one, while CreamScore averages its two. PigmentScore supplies an input
 * of MicrobladingScore.
 */
#include "game/rating/level_rating.h"

#include <algorithm>

namespace game::rating {

float Ramp(float value, float bad, float good) {
  if (good == bad) return value >= good ? 1.0f : 0.0f;
  // When bad exceeds good both differences are negative and the quotient still rises towards good:
  // Ramp(2.6, 4.0, 1.2) is -1.4 / -2.8 = 0.5.
  return std::clamp((value - bad) / (good - bad), 0.0f, 1.0f);
}

std::optional<float> StepScores::Of(GameStep step) const {
  switch (step) {
    case GameStep::GuideLine:
      return guideLine;
    case GameStep::Culling:
      return culling;
    case GameStep::Microblading:
      return microblading;
    case GameStep::Cream:
      return cream;
    default:
      return std::nullopt;
  }
}

// The pointer leads into this object and is null for a step without a score, so check it before
// use.
std::optional<float>* StepScores::Slot(GameStep step) {
  switch (step) {
    case GameStep::GuideLine:
      return &guideLine;
    case GameStep::Culling:
      return &culling;
    case GameStep::Microblading:
      return &microblading;
    case GameStep::Cream:
      return &cream;
    default:
      return nullptr;
  }
}

float LevelRating::TraceLineScore(float meanDistanceMm, float coverage) {
  return std::min(Ramp(meanDistanceMm, kTraceBadMm, kTraceGoodMm),
                  Ramp(coverage, kCoverBad, kCoverGood));
}

float LevelRating::ShavingScore(int cut, int total, float seconds) {
  const float share = total > 0 ? static_cast<float>(cut) / static_cast<float>(total) : 1.0f;
  // The ramp is squeezed into 0.5..1, so 40 seconds, halfway between the limits, scores 0.75.
  const float time = kShaveSlowScore +
                     (1.0f - kShaveSlowScore) * Ramp(seconds, kShaveSlowSeconds, kShaveGoodSeconds);
  return std::min(Ramp(share, kCutBad, kCutGood), time);
}

float LevelRating::PigmentScore(float pigmentDistance, float nearest, float farthest) {
  // A negative distance means no pigment; testing it first keeps the equal-range case below from
  // awarding 1.
  if (pigmentDistance < 0.0f) return 0.0f;
  if (farthest <= nearest) return 1.0f;
  return Ramp(pigmentDistance, farthest, nearest);
}

float LevelRating::MicrobladingScore(float insideShare, float pigmentScore) {
  return std::min(Ramp(insideShare, kInsideBad, kInsideGood), pigmentScore);
}

float LevelRating::CreamScore(float subProgression, float weightSpread) {
  const float wipe = std::clamp(subProgression / kWipeDone, 0.0f, 1.0f);
  return 0.5f * (wipe + Ramp(weightSpread, kSpreadBad, kSpreadGood));
}

int LevelRating::Stars(const StepScores& scores) {
  float sum = 0.0f, lowest = 1.0f;
  int count = 0;
  for (const auto& score : {scores.guideLine, scores.culling, scores.microblading, scores.cream}) {
    if (!score) continue;
    sum += *score;
    lowest = std::min(lowest, *score);
    ++count;
  }
  if (count == 0) return 3;
  const float mean = sum / static_cast<float>(count);
  // Both limits must hold: scores of 1, 1, 1 and 0.6 average 0.9, but the 0.6 drops the level to
  // two stars.
  if (lowest >= kThreeStarsMin && mean >= kThreeStarsMean) return 3;
  if (lowest >= kTwoStarsMin && mean >= kTwoStarsMean) return 2;
  return 1;
}

}  // namespace game::rating
