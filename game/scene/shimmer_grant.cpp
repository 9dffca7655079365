/*
 * Moves one reward through two stored keys: Earn writes the first, and StartLevel shifts it to the
 * second when a level qualifies. Both keys read 0 as none, so only level numbers from 1 up can
 * carry a reward. No state is held in memory between calls.
 */
#include "game/scene/shimmer_grant.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace game {
namespace {

int32_t StoredLevel(const char* key) {
  const int32_t stored = platform::PlayerPrefs::GetInt(key, 0);
  if (stored >= 0) return stored;
  platform::Log::Warning(platform::Format(
      "ShimmerGrant: preference [{0}] holds {1}, not a level; read as none", key, stored));
  platform::PlayerPrefs::DeleteKey(key);
  return 0;
}

}  // namespace

void ShimmerGrant::Earn(int32_t level) {
  platform::PlayerPrefs::SetInt(kEarnedKey, level);
  platform::PlayerPrefs::Save();
}

bool ShimmerGrant::StartLevel(int32_t level, bool hasPanel) {
  const int32_t earnedIn = StoredLevel(kEarnedKey);
  const int32_t shownIn = StoredLevel(kLevelKey);
  if (shownIn > 0 && shownIn == level) return true;
  bool changed = false;
  if (shownIn > 0) {
    platform::PlayerPrefs::DeleteKey(kLevelKey);
    changed = true;
  }
  // Earned in 5: level 5 refuses it, level 6 without a panel leaves it stored, and level 7 with
  // one takes it.
  const bool takes = hasPanel && earnedIn > 0 && earnedIn != level;
  if (takes) {
    platform::PlayerPrefs::DeleteKey(kEarnedKey);
    platform::PlayerPrefs::SetInt(kLevelKey, level);
    changed = true;
  }
  if (changed) platform::PlayerPrefs::Save();
  return takes;
}

}  // namespace game
