// The procedure steps of a level and the kinds of item the player can pick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// One procedure step. The values are stored in level data files; never renumber them.
enum class GameStep : int32_t {
  Start = 0,
  GuideLine = 1,
  Culling = 2,
  Microblading = 3,
  Cream = 4,
  Final = 5,
};

// The member name ("Culling"), or the number for a value outside the enumeration.
std::string ToText(GameStep step);
// The step whose member name is `name` (exact, case-sensitive); false if there is none.
bool TryParseGameStep(std::string_view name, GameStep& step);

// The kind of item a colour button offers. Knife (the microblading pigment) is the only one.
enum class ItemType : int32_t {
  Knife = 0,
};

std::string ToText(ItemType type);

}  // namespace game
