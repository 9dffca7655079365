/*
 * Loops Clip on the BGM layer unless it already plays there, doing nothing without a sound manager
 * or clip name.
 */
#include "game/audio/background_music.h"

#include "game/audio/sound_manager_player.h"

namespace game {

void BackgroundMusic::Start() {
  SoundManagerPlayer* sounds = SoundManagerPlayer::Instance();
  if (sounds == nullptr || Clip.empty()) return;
  if (!sounds->IsPlaying(Clip, SoundType::BGM)) sounds->PlaySound(Clip, SoundType::BGM, true);
}

}  // namespace game
