// Audio clips: decoded sound held in the mixer's format (audio_format.h).
//
// Loaded from "<path>.wav" through Resources::Load<AudioClip>(path) once the audio resources are
// registered (audio_resources.h), or made in code from samples. The samples are immutable and
// shared with the voices playing them, so destroying a clip (Resources::UnloadAll) while it
// plays is safe: the sound plays on to its end.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace platform {

// The sound itself: interleaved stereo at kMixSampleRate.
struct ClipSamples {
  std::vector<float> samples;
  size_t Frames() const { return samples.size() / 2; }
};

class AudioClip : public Object {
 public:
  // `samples` is interleaved stereo at kMixSampleRate; an odd trailing value is dropped.
  AudioClip(std::string name, std::vector<float> samples);

  // The clip decoded from WAV `bytes`, or null after logging an error that names `file` and the
  // problem (see wav_decoder.h for what is accepted).
  static std::unique_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string_view file);

  // Seconds of sound.
  float Length() const;
  // Sample frames at kMixSampleRate.
  size_t Frames() const { return data_->Frames(); }
  const std::shared_ptr<const ClipSamples>& Data() const { return data_; }

 private:
  std::shared_ptr<const ClipSamples> data_;
};

}  // namespace platform
