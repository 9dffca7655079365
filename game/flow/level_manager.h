// The player's level number and the record of the level it stands for.
//
// The number is kept in the preferences under "Level" (1-based, default 1) and read from there
// on every access. The level list wraps: with n records, level k plays record (k - 1) mod n, so
// play never runs out of levels while the number shown keeps growing.
//
// Bounds: the number runs from 1 to INT32_MAX. A stored value below 1 or not an integer (an
// edited or damaged preferences file) is set aside with a warning: it is kept under
// "Level.corrupt" (or "Level.corrupt.1", ... when taken; never overwritten), "Level" is removed
// and level 1 plays.
// NextLevel() saturates: at INT32_MAX the level stays there, with a warning.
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

  // The stored level number, 1 when none is stored or the stored one was set aside.
  static int32_t Level();
  // Stores `level`; a number below 1 is refused with a warning and nothing changes.
  static void SetLevel(int32_t level);
  // Stores the level after the current one (the result's next button) and returns it.
  static int32_t NextLevel();

  // Sets `pLevel` to Level() and returns the record for it, owned by Config. With no list, or an
  // empty one, it logs an error naming the level list and returns null.
  const LevelData* GetLevelData(int32_t& pLevel) const;

  // The record index of `level` in a list of `count` records (count > 0). Levels from 1 up wrap
  // around the list; a number below 1, which the game never stores, wraps the same way instead
  // of leaving the list.
  static size_t LevelIndex(int32_t level, size_t count);
};

}  // namespace game
