/*
 * Converts steps and item kinds to text and step names back to steps. Both step directions use one
 * table, whose positions are the enum values.
 */
#include "game/flow/game_step.h"

#include <array>
#include <string_view>

namespace game {
namespace {

// The order must match GameStep, as the position is cast straight to a step.
constexpr std::array<std::string_view, 6> kStepNames = {"Start",        "GuideLine", "Culling",
                                                        "Microblading", "Cream",     "Final"};

}  // namespace

std::string ToText(GameStep step) {
  const auto index = static_cast<int32_t>(step);
  if (index >= 0 && index < static_cast<int32_t>(kStepNames.size())) {
    return std::string(kStepNames[static_cast<size_t>(index)]);
  }
  return std::to_string(index);
}

bool TryParseGameStep(std::string_view name, GameStep& step) {
  for (size_t i = 0; i < kStepNames.size(); ++i) {
    if (kStepNames[i] == name) {
      step = static_cast<GameStep>(i);
      return true;
    }
  }
  // On failure `step` keeps the caller's value.
  return false;
}

std::string ToText(ItemType type) {
  if (type == ItemType::Knife) return "Knife";
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace game
