// Decoding RIFF/WAVE files into the mixer's format (audio_format.h).
//
// Accepted: the format tags PCM (1), IEEE float (3) and WAVE_FORMAT_EXTENSIBLE with a PCM or
// float sub-format; PCM of 8 bits (unsigned), 16 or 24 bits (signed, little endian); float of
// 32 bits; 1 or 2 channels; any sample rate from 1 kHz to 384 kHz; at most 10 minutes. Mono is
// copied to both channels; other rates are resampled linearly to kMixSampleRate. Chunks other than
// "fmt " and "data" are skipped; chunk padding to even sizes is honoured. Refused, with a one-line
// reason and no samples: an empty file, a file that is not RIFF/WAVE, a missing or short "fmt "
// chunk, any other encoding, a missing "data" chunk, a data chunk with no whole frame, and a
// truncated file (a chunk running past the end of the bytes, or data that ends inside a frame).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct WavDecodeResult {
  bool ok = false;
  std::string error;           // why it was refused, when !ok
  std::vector<float> samples;  // interleaved stereo at kMixSampleRate, when ok
  int sourceRate = 0;          // what the file held
  int sourceChannels = 0;
  int sourceBits = 0;
  bool sourceFloat = false;
};

WavDecodeResult DecodeWav(std::span<const uint8_t> bytes);

}  // namespace platform
