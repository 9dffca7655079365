// The rating's pieces of the "mainGame" scene: the scorer that watches the steps, the feedback
// shown while working (the guide line's tick, the hairs left, the brow filling, the cream's
// build-up), and the stars and the customer's line on the result popup. Built after the steps
// and the HUD; everything it adds hangs from the HUD's objects it is given.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/scene/main_game_hud.h"

namespace game {

class CreamStep;
class CullStep;
class FinalStep;
class GuideLineControl;
class LevelScorer;
class MicrobladingStep;

struct RatedSteps {
  GuideLineControl* guide = nullptr;
  CullStep* cull = nullptr;
  MicrobladingStep* blade = nullptr;
  CreamStep* cream = nullptr;
  FinalStep* final = nullptr;
};

// Builds the scorer and its views into the running world; returns the scorer.
LevelScorer* BuildRating(const RatedSteps& steps, const HudParts& hud);

// The running level's rating as a report shows it: the stars and each worked step's score by
// step name, rounded to three decimals. None before the level was rated or without a scorer.
struct RatingSummary {
  int stars = 0;
  std::vector<std::pair<std::string, double>> scores;
};
std::optional<RatingSummary> CurrentRating();

}  // namespace game
