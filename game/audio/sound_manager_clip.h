// One pooled voice record of the sound manager: the clip path it last played and the audio
// source it plays on. Several records may share one source (their one-shots overlap there).
// A paused record is never handed out as free until it is unpaused.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"

namespace game {

class SoundManagerClip {
 public:
  // Resource path of the clip last played through this record; empty for a new record.
  std::string _audioClipPath;
  platform::Handle<platform::AudioSource> _audiSource;
  bool _isPaused = false;

  // Sets the source's clip to the clip at _audioClipPath (none when there is no such asset; the
  // resource system reports the path).
  void LoadSoundClip();
  void PauseClip();
  void UnPauseClip();
  void MuteClip();
  void UnmuteClip();
};

}  // namespace game
