// Which level shows the shimmer pigment, the sixth swatch a completed rewarded video unlocks:
// the next level played after the one the video was watched in, and no other. A level without
// the microblading step has no colour panel to show it in, so the reward waits for the next
// level that has one. Kept in the preferences, so a reward survives a restart:
//   - "Reward_ShimmerEarnedIn": the level the video was completed in, until a level takes the
//     reward;
//   - "Reward_ShimmerLevel": the level that took it (played again after a restart, it still
//     shows the swatch); cleared when another level starts.
// A stored level below 0 (a damaged or hand-edited file) is reported with a warning naming the
// key, read as none and removed.
#pragma once

#include <cstdint>

namespace game {

class ShimmerGrant {
 public:
  ShimmerGrant() = delete;

  static constexpr const char* kEarnedKey = "Reward_ShimmerEarnedIn";
  static constexpr const char* kLevelKey = "Reward_ShimmerLevel";

  // A video was watched to the end in `level`.
  static void Earn(int32_t level);
  // Called once as `level` starts (`hasPanel`: it offers pigments): whether it shows the
  // shimmer swatch.
  static bool StartLevel(int32_t level, bool hasPanel);
};

}  // namespace game
