/*
 * Builds a whole WAV file in a string: a 44-byte header, then each sample in the chosen encoding,
 * little endian on any host. The sizes are computed from the sample count first, so the header is
 * written once and not patched afterwards.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

int Bits(WavEncoding encoding) {
  switch (encoding) {
    case WavEncoding::Pcm8:
      return 8;
    case WavEncoding::Pcm16:
      return 16;
    case WavEncoding::Pcm24:
      return 24;
    case WavEncoding::Float32:
      return 32;
  }
  return 16;
}

// The positive side has one step fewer than the negative: with 32768, a sample of 1.0 rounds to
// 32768 and is held at 32767, while -1.0 gives -32768.
int32_t Quantize(float sample, int32_t maxMagnitude) {
  const float clamped = std::clamp(sample, -1.0f, 1.0f);
  const auto value = static_cast<int32_t>(std::lround(clamped * static_cast<float>(maxMagnitude)));
  return std::clamp(value, -maxMagnitude, maxMagnitude - 1);
}

}  // namespace

std::string EncodeWav(std::span<const float> samples, int channels, int sampleRate,
                      WavEncoding encoding) {
  assert(channels > 0 && sampleRate > 0 && "EncodeWav: channels and rate must be positive");
  const int bits = Bits(encoding);
  const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * static_cast<uint32_t>(bits / 8);
  std::string out;
  out.reserve(44 + dataSize + 1);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes but counts the pad byte: three mono 8-bit
  // samples give 36 + 3 + 1 = 40 in a file of 48 bytes.
  Put32(out, 36 + dataSize + (dataSize & 1));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, encoding == WavEncoding::Float32 ? 3 : 1);
  Put16(out, static_cast<uint32_t>(channels));
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, static_cast<uint32_t>(bits));
  out += "data";
  Put32(out, dataSize);
  for (float sample : samples) {
    switch (encoding) {
      case WavEncoding::Pcm8:
        // Shifts the signed range -128..127 to the unsigned 0..255 that 8-bit WAV uses, so silence
        // is stored as 128.
        out.push_back(static_cast<char>(static_cast<uint8_t>(Quantize(sample, 128) + 128)));
        break;
      case WavEncoding::Pcm16:
        Put16(out, static_cast<uint32_t>(Quantize(sample, 32768)) & 0xFFFF);
        break;
      case WavEncoding::Pcm24: {
        // The mask drops the sign bits above the 24 stored: -1 becomes 0xFFFFFF.
        const uint32_t v = static_cast<uint32_t>(Quantize(sample, 8388608)) & 0xFFFFFF;
        Put16(out, v & 0xFFFF);
        out.push_back(static_cast<char>(v >> 16));
        break;
      }
      // The float's bits are stored as they are, without the clamping of the PCM cases.
      case WavEncoding::Float32: {
        uint32_t raw;
        std::memcpy(&raw, &sample, sizeof raw);
        Put32(out, raw);
        break;
      }
    }
  }
  // The pad byte keeps the chunk even in length; the data chunk's own size does not count it.
  if (dataSize & 1) out.push_back('\0');
  return out;
}

}  // namespace platform
