/*
 * Keeps the player's progress as one integer in the preferences and maps it to a level record.
 * Level() is the read the other stateful methods go through, and it also repairs: a bad value is
 * moved to a spare key, so the next read finds nothing stored and gives 1. SetLevel() is the write
 * that NextLevel() ends in, while GetLevelData() turns the number into a list position through
 * LevelIndex().
 */
#include "game/flow/level_manager.h"

#include <cassert>
#include <limits>
#include <string>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace game {

namespace {

// The first free key of "Level.corrupt", "Level.corrupt.1", ...
std::string FreeAsideKey() {
  const std::string base = std::string(LevelManager::LevelKey) + ".corrupt";
  std::string aside = base;
  // The bare key is tested first; if it and ".1" are taken, the third test tries ".2".
  for (int n = 1; platform::PlayerPrefs::HasKey(aside); ++n) aside = base + "." + std::to_string(n);
  return aside;
}

void ReportSetAside(const std::string& stored, const char* problem, const std::string& aside) {
  platform::Log::Warning(platform::Format(
      "LevelManager->Level: stored level [{0}] under [{1}] in [{2}] {3}; kept under [{4}], "
      "playing level 1",
      stored, LevelManager::LevelKey, platform::PlayerPrefs::File().string(), problem, aside));
}

}  // namespace

int32_t LevelManager::Level() {
  using platform::PlayerPrefs;
  // Without this check a missing key would return both defaults, 0 and 1, and pass for a
  // non-integer.
  if (!PlayerPrefs::HasKey(LevelKey)) return 1;
  // Two different defaults tell an integer from a value of another type.
  const int32_t stored = PlayerPrefs::GetInt(LevelKey, 0);
  // A stored 0 reads as 0 both times, so it passes here and is caught by the range check below.
  if (stored != PlayerPrefs::GetInt(LevelKey, 1)) {
    const std::string text = PlayerPrefs::GetString(LevelKey);
    const std::string aside = FreeAsideKey();
    // Copy first, delete second, so the value is always under at least one key.
    PlayerPrefs::SetString(aside, text);
    PlayerPrefs::DeleteKey(LevelKey);
    ReportSetAside(text, "is not an integer", aside);
    return 1;
  }
  if (stored >= 1) return stored;
  const std::string aside = FreeAsideKey();
  PlayerPrefs::SetInt(aside, stored);
  PlayerPrefs::DeleteKey(LevelKey);
  ReportSetAside(std::to_string(stored), "is below 1", aside);
  return 1;
}

void LevelManager::SetLevel(int32_t level) {
  if (level < 1) {
    platform::Log::Warning(platform::Format(
        "LevelManager->SetLevel: level [{0}] is below 1; the stored level stays [{1}]", level,
        Level()));
    return;
  }
  platform::PlayerPrefs::SetInt(LevelKey, level);
}

int32_t LevelManager::NextLevel() {
  const int32_t level = Level();
  // Tested before adding, because level + 1 would overflow here.
  if (level == std::numeric_limits<int32_t>::max()) {
    platform::Log::Warning(platform::Format(
        "LevelManager->NextLevel: level [{0}] is the LAST one; it stays [{0}]", level));
    return level;
  }
  SetLevel(level + 1);
  return level + 1;
}

size_t LevelManager::LevelIndex(int32_t level, size_t count) {
  assert(count > 0 && "LevelIndex needs a list with records");
  // 64-bit, so that level - 1 cannot overflow; the floored remainder equals the truncating one
  // for every level from 1 up.
  const long long n = static_cast<long long>(count);
  // With 5 records, level 7 gives 6 % 5 = 1; level 0 gives -1, which the next line lifts to 4.
  long long index = (static_cast<long long>(level) - 1) % n;
  if (index < 0) index += n;
  return static_cast<size_t>(index);
}

const LevelData* LevelManager::GetLevelData(int32_t& pLevel) const {
  // Set before the list is checked, so the caller has the number even when null is returned.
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
