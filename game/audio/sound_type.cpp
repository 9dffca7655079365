/*
 * Gives a layer its name; any value other than BGM reads "SFX".
 */
#include "game/audio/sound_type.h"

namespace game {

std::string ToText(SoundType type) {
  return type == SoundType::BGM ? "BGM" : "SFX";
}

}  // namespace game
