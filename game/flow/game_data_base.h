// The colours offered for each item kind: the microblading pigments of the knife, the five of
// every level (indices 1 to 5) and the shimmer pigment a rewarded video unlocks (index 6).
//
// Built on the first request of the instance (GetInstance) and never changed afterwards.
#pragma once

#include <cstdint>
#include <map>

#include "game/common/singleton_tool.h"
#include "game/flow/game_step.h"
#include "platform/math/color.h"

namespace game {

class GameDataBase : public SingletonTool<GameDataBase> {
 public:
  GameDataBase() = default;

  std::map<ItemType, std::map<int32_t, platform::Color>> ItemDateBase;

  // Builds the colour table.
  void Init() override;

  // The colour of item `pIndex` of kind `pType`. A kind or index outside the table (the colour
  // buttons carry none) logs an error naming both and gives transparent black, which paints
  // nothing.
  platform::Color GetItemColor(ItemType pType, int32_t pIndex) const;
};

}  // namespace game
