#include "game/audio/sound_manager_clip.h"

#include "platform/resources/resources.h"

namespace game {

void SoundManagerClip::LoadSoundClip() {
  if (!_audiSource) return;
  _audiSource->SetClip(platform::Resources::Load<platform::AudioClip>(_audioClipPath));
}

void SoundManagerClip::PauseClip() {
  _isPaused = true;
  if (_audiSource) _audiSource->Pause();
}

void SoundManagerClip::UnPauseClip() {
  _isPaused = false;
  // Resumes where the pause held the voices; a source that was never paused starts its clip.
  if (!_audiSource) return;
  if (_audiSource->IsPaused()) {
    _audiSource->UnPause();
  } else {
    _audiSource->Play();
  }
}

void SoundManagerClip::MuteClip() {
  if (_audiSource) _audiSource->SetMute(true);
}

void SoundManagerClip::UnmuteClip() {
  if (_audiSource) _audiSource->SetMute(false);
}

}  // namespace game
