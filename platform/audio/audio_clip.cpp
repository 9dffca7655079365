/*
 * Builds the immutable stereo buffer that voices share: the constructor trims and wraps the
 * samples, and FromWav feeds it what the WAV decoder produced.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_format.h"
#include "platform/audio/wav_decoder.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples) : Object(std::move(name)) {
  if (samples.size() % 2 != 0) samples.pop_back();
  // Filled while still mutable, then moved into the pointer-to-const, so the samples are not
  // copied.
  auto data = std::make_shared<ClipSamples>();
  data->samples = std::move(samples);
  data_ = std::move(data);
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes,
                                              std::string_view file) {
  WavDecodeResult decoded = DecodeWav(bytes);
  if (!decoded.ok) {
    Log::Error(Format("AudioClip->FromWav: [{0}] {1}", file, decoded.error));
    return nullptr;
  }
  return std::make_unique<AudioClip>(std::string(), std::move(decoded.samples));
}

float AudioClip::Length() const {
  // Divided in double; 72000 frames give 1.5 seconds.
  return static_cast<float>(static_cast<double>(Frames()) / kMixSampleRate);
}

}  // namespace platform
