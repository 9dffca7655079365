// The two audio layers: background music and sound effects, each routed to its own mixer group.
#pragma once

#include <array>
#include <string>

namespace game {

enum class SoundType { BGM = 0, SFX = 1 };

inline constexpr std::array<SoundType, 2> kSoundTypes{SoundType::BGM, SoundType::SFX};

// The member's name: "BGM" or "SFX".
std::string ToText(SoundType type);

}  // namespace game
