// The best stars earned per level number, kept in the preferences under "BestStars_<level>".
// A stored value outside 0..3 (a hand-edited or damaged file) is reported with a warning naming
// the key and read as 0, so the next rating replaces it.
#pragma once

#include <cstdint>
#include <string>

namespace game::rating {

class BestStars {
 public:
  BestStars() = delete;

  static std::string Key(int32_t level);
  // 0 when the level was never rated.
  static int Get(int32_t level);
  // Keeps `stars` when it beats the stored best; returns the best after the call.
  static int Record(int32_t level, int stars);
};

}  // namespace game::rating
