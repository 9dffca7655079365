// The WAV decoder: any bytes either decode to finite stereo samples or are refused with a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::WavDecodeResult result =
      platform::DecodeWav(std::span<const uint8_t>(data, size));
  if (result.ok) {
    if (result.samples.empty() || result.samples.size() % 2 != 0) __builtin_trap();
    for (float sample : result.samples) {
      if (!std::isfinite(sample)) __builtin_trap();
    }
  } else if (result.error.empty() || !result.samples.empty()) {
    __builtin_trap();
  }
  return 0;
}
