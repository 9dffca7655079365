#include "game/flow/level_manager.h"

#include <cassert>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace game {

int32_t LevelManager::Level() {
  return platform::PlayerPrefs::GetInt(LevelKey, 1);
}

void LevelManager::SetLevel(int32_t level) {
  platform::PlayerPrefs::SetInt(LevelKey, level);
}

size_t LevelManager::LevelIndex(int32_t level, size_t count) {
  assert(count > 0 && "LevelIndex needs a list with records");
  // 64-bit, so that level - 1 cannot overflow; the floored remainder equals the truncating one
  // for every level from 1 up.
  const long long n = static_cast<long long>(count);
  long long index = (static_cast<long long>(level) - 1) % n;
  if (index < 0) index += n;
  return static_cast<size_t>(index);
}

const LevelData* LevelManager::GetLevelData(int32_t& pLevel) const {
  pLevel = Level();
  if (!Config || Config->LevelDatas.empty()) {
    platform::Log::Error(platform::Format(
        "LevelManager->GetLevelData: level list [{0}] holds no level; level {1} has no record.",
        Config ? Config->Name() : std::string("none"), pLevel));
    return nullptr;
  }
  return &Config->LevelDatas[LevelIndex(pLevel, Config->LevelDatas.size())];
}

}  // namespace game
