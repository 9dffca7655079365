// The player's level number and the record of the level it stands for.
//
// The number is kept in the preferences under "Level" (1-based, default 1) and read from there
// on every access. The level list wraps: with n records, level k plays record (k - 1) mod n, so
// play never runs out of levels while the number shown keeps growing.
//
// The scene's level manager registers at creation; a second one in the same scene destroys
// itself (SingletonBehaviour). Config is set by the scene.
#pragma once

#include <cstdint>
#include <memory>

#include "game/common/singleton_behaviour.h"
#include "game/flow/level_data.h"

namespace game {

class LevelManager : public SingletonBehaviour<LevelManager> {
 public:
  static constexpr const char* LevelKey = "Level";

  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<LevelConfig> Config;

  // The stored level number, 1 when none is stored.
  static int32_t Level();
  static void SetLevel(int32_t level);

  // Sets `pLevel` to Level() and returns the record for it, owned by Config. With no list, or an
  // empty one, it logs an error naming the level list and returns null.
  const LevelData* GetLevelData(int32_t& pLevel) const;

  // The record index of `level` in a list of `count` records (count > 0). Levels from 1 up wrap
  // around the list; a number below 1, which the game never stores, wraps the same way instead
  // of leaving the list.
  static size_t LevelIndex(int32_t level, size_t count);
};

}  // namespace game
