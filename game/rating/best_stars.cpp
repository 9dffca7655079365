/*
 * Keeps each level's best star count in the player preferences, with reads and writes sharing one
 * key format.
 */
#include "game/rating/best_stars.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace game::rating {

std::string BestStars::Key(int32_t level) {
  return "BestStars_" + std::to_string(level);
}

int BestStars::Get(int32_t level) {
  const std::string key = Key(level);
  const int32_t stored = platform::PlayerPrefs::GetInt(key, 0);
  if (stored < 0 || stored > 3) {
    platform::Log::Warning(platform::Format(
        "BestStars->Get: preference [{0}] holds {1}, not 0..3; read as 0", key, stored));
    return 0;
  }
  return stored;
}

int BestStars::Record(int32_t level, int stars) {
  // Clamping first keeps the written value within the range Get accepts: 5 is stored as 3.
  stars = std::clamp(stars, 0, 3);
  const int best = Get(level);
  // Ties skip the write.
  if (stars <= best) return best;
  platform::PlayerPrefs::SetInt(Key(level), stars);
  return stars;
}

}  // namespace game::rating
