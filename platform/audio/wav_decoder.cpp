/*
 * Turns the bytes of a WAV file into interleaved stereo floats at the mixer's rate, or into a
 * one-line reason for refusing them. DecodeWav walks the chunks, notes the format and stops at the
 * data; CheckFormat then judges the format, and ToMixFormat converts the samples through
 * ReadSample. The order matters: CheckFormat ensures a block align above zero and a sample size
 * that ReadSample knows, so the later division and reads do not test for these again.
 */
#include "platform/audio/wav_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_format.h"
#include "platform/core/format.h"

namespace platform {
namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr double kMaxSeconds = 600.0;

// Assembling the value from single bytes works at any alignment and on any host byte order; chunk
// bodies may start at odd addresses in memory.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

WavDecodeResult Refuse(std::string reason) {
  WavDecodeResult result;
  result.error = std::move(reason);
  return result;
}

struct FormatChunk {
  uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// One sample of the data at `p` as -1..1.
float ReadSample(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float value;
    // Going through U32 fixes the byte order, and memcpy then reinterprets the bits without
    // breaking the aliasing rules.
    const uint32_t raw = U32(p);
    std::memcpy(&value, &raw, sizeof value);
    // NaN and infinities would poison the whole mix; treat them as silence. Finite values are
    // clipped to full scale like the integer formats, so resampling between two huge values
    // cannot overflow to infinity.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned around a midpoint of 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    default: {  // 24
      int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Extends the sign of the 24-bit value: 0xFFFFFF is 16777215, less 16777216 gives -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
  }
}

// Interleaved stereo at kMixSampleRate from `frames` frames of the file's data, read in place
// (no intermediate copy, so a long clip costs only its decoded size).
std::vector<float> ToMixFormat(const uint8_t* data, size_t frames, int channels, int bits,
                               bool isFloat, int rate) {
  const size_t sampleBytes = static_cast<size_t>(bits / 8);
  const size_t frameBytes = sampleBytes * static_cast<size_t>(channels);
  auto at = [&](size_t frame, int channel) {
    // A mono file has one sample per frame, so both output channels read that one.
    const int c = channels == 1 ? 0 : channel;
    return ReadSample(data + frame * frameBytes + static_cast<size_t>(c) * sampleBytes, bits,
                      isFloat);
  };
  std::vector<float> out;
  // At the mixer's own rate, samples are converted one for one with no interpolation.
  if (rate == kMixSampleRate) {
    out.resize(frames * kMixChannels);
    for (size_t f = 0; f < frames; ++f) {
      out[f * 2] = at(f, 0);
      out[f * 2 + 1] = at(f, 1);
    }
    return out;
  }
  // Source frames advanced per output frame. A file at half the mix rate has a step of 0.5, so 100
  // frames become 200. The minimum of 1 below keeps a very short clip at a high rate from rounding
  // to no frames at all.
  const double step = static_cast<double>(rate) / kMixSampleRate;
  const size_t outFrames =
      std::max<size_t>(1, static_cast<size_t>(std::llround(static_cast<double>(frames) / step)));
  out.resize(outFrames * kMixChannels);
  for (size_t f = 0; f < outFrames; ++f) {
    const double position = static_cast<double>(f) * step;
    // Both neighbours are held inside the data. In the example of 100 frames at step 0.5, output
    // frame 199 lies at 99.5: i0 is 99 and i1 would be 100, so it stays at 99 and the last sample
    // is repeated.
    const size_t i0 = std::min(static_cast<size_t>(position), frames - 1);
    const size_t i1 = std::min(i0 + 1, frames - 1);
    const float t = static_cast<float>(position - static_cast<double>(i0));
    for (int c = 0; c < kMixChannels; ++c) {
      const float a = at(i0, c);
      out[f * 2 + static_cast<size_t>(c)] = a + (at(i1, c) - a) * t;
    }
  }
  return out;
}

// The format chunk's problem, or "" when the mixer can read it.
std::string CheckFormat(const FormatChunk& fmt, bool isFloat) {
  if (fmt.tag != kTagPcm && fmt.tag != kTagFloat) {
    return Format("unsupported encoding (format tag {0}); PCM or IEEE float only", fmt.tag);
  }
  if (fmt.channels < 1 || fmt.channels > 2) {
    return Format("unsupported channel count {0}; mono or stereo only", fmt.channels);
  }
  if (isFloat ? fmt.bits != 32 : (fmt.bits != 8 && fmt.bits != 16 && fmt.bits != 24)) {
    return Format("unsupported sample size of {0} bits for {1}; PCM 8/16/24 or float 32 only",
                  fmt.bits, isFloat ? "float" : "PCM");
  }
  // The sample size has passed the check above, so the division by 8 is exact: stereo at 24 bits
  // needs a block align of 6. ToMixFormat computes its frame size from channels and bits, and this
  // check makes it agree with the frame count taken from the block align.
  if (fmt.blockAlign != fmt.channels * fmt.bits / 8) {
    return Format("block align {0} does not match {1} channels of {2} bits", fmt.blockAlign,
                  fmt.channels, fmt.bits);
  }
  if (fmt.rate < kMinRate || fmt.rate > kMaxRate) {
    return Format("unsupported sample rate {0} Hz; {1} to {2} Hz only", fmt.rate, kMinRate,
                  kMaxRate);
  }
  return {};
}

}  // namespace

WavDecodeResult DecodeWav(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return Refuse("empty file");
  if (bytes.size() < 12)
    return Refuse(Format("truncated: {0} bytes, shorter than a RIFF header", bytes.size()));
  if (!Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    return Refuse("not a RIFF/WAVE file");
  }

  FormatChunk fmt;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t offset = 12;
  // The RIFF size field is often wrong in the wild; the chunks themselves are checked instead.
  while (offset < bytes.size()) {
    if (bytes.size() - offset < 8) {
      return Refuse(Format("truncated: chunk header at byte {0} is cut off", offset));
    }
    const uint8_t* header = bytes.data() + offset;
    const size_t size = U32(header + 4);
    const size_t available = bytes.size() - offset - 8;
    // The size is compared with the bytes left rather than added to the offset, so a huge declared
    // size cannot wrap around. The header check above keeps the subtraction from going below zero.
    if (size > available) {
      return Refuse(Format("truncated: chunk \"{0}\" declares {1} bytes, {2} present",
                           std::string(reinterpret_cast<const char*>(header), 4), size, available));
    }
    const uint8_t* body = header + 8;
    if (Tag(header, "fmt ")) {
      if (size < 16) return Refuse(Format("format chunk of {0} bytes, shorter than 16", size));
      fmt.tag = U16(body);
      fmt.channels = U16(body + 2);
      // The field is unsigned 32 bits; capping it keeps the int from turning negative, and
      // CheckFormat then refuses the capped value as too high.
      fmt.rate = static_cast<int>(std::min<uint32_t>(U32(body + 4), INT32_MAX));
      fmt.blockAlign = U16(body + 12);
      fmt.bits = U16(body + 14);
      if (fmt.tag == kTagExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (size < 40)
          return Refuse(Format("extensible format chunk of {0} bytes, shorter than 40", size));
        fmt.tag = U16(body + 24);
      }
      haveFormat = true;
    } else if (Tag(header, "data")) {
      data = body;
      dataSize = size;
      // The first data chunk ends the walk, so the format chunk has to come before it, and
      // whatever follows is not examined.
      break;
    }
    // An odd-sized chunk is followed by a pad byte: a size of 5 advances the offset by 8 + 5 + 1 =
    // 14. If the pad byte is absent at the end of the file, the offset lands one past the end and
    // the loop simply stops.
    offset += 8 + size + (size & 1);
  }
  if (!haveFormat) return Refuse("no format chunk before the data");
  const bool isFloat = fmt.tag == kTagFloat;
  if (std::string problem = CheckFormat(fmt, isFloat); !problem.empty()) return Refuse(problem);
  if (data == nullptr) return Refuse("no data chunk");
  const size_t blockAlign = static_cast<size_t>(fmt.blockAlign);
  if (dataSize % blockAlign != 0) {
    return Refuse(Format("truncated: data of {0} bytes ends inside a frame of {1} bytes", dataSize,
                         blockAlign));
  }
  const size_t frames = dataSize / blockAlign;
  if (frames == 0) return Refuse("no samples in the data chunk");
  // Measured on the source frames before anything is allocated, which bounds the size of the
  // decoded output whatever the file's rate.
  if (static_cast<double>(frames) / fmt.rate > kMaxSeconds) {
    return Refuse(Format("longer than {0} seconds", kMaxSeconds));
  }

  WavDecodeResult result;
  result.ok = true;
  result.samples = ToMixFormat(data, frames, fmt.channels, fmt.bits, isFloat, fmt.rate);
  result.sourceRate = fmt.rate;
  result.sourceChannels = fmt.channels;
  result.sourceBits = fmt.bits;
  result.sourceFloat = isFloat;
  return result;
}

}  // namespace platform
