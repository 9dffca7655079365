// Writing RIFF/WAVE files: the counterpart of wav_decoder.h, used by the sound generator and by
// tests that need files of each accepted encoding.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class WavEncoding { Pcm8, Pcm16, Pcm24, Float32 };

// A canonical 44-byte-header file ("fmt " then "data") of `samples`, interleaved with `channels`
// channels at `sampleRate`. PCM values are clamped to -1..1 and rounded to the nearest step.
std::string EncodeWav(std::span<const float> samples, int channels, int sampleRate,
                      WavEncoding encoding);

}  // namespace platform
