/*
 * Checks that WAV bytes decode to stereo float samples at the mix rate, and that broken ones give
 * an error text and no samples. Most inputs come from EncodeWav and are then patched at known
 * header offsets or cut short, so each case breaks one thing. The last test goes a level higher:
 * it writes files under a temporary asset root and loads them through Resources, where a decode
 * error becomes a log entry and an empty handle.
 */
#include "platform/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_resources.h"
#include "platform/audio/wav_writer.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

// The span only views the string. Passing a temporary from EncodeWav works because it lives until
// the whole DecodeWav expression has ended.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// WAV numbers are little-endian, so the low byte goes first on every host: 0xFFFE is stored as FE
// FF. Both bytes must already exist, as the string is not grown.
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  // Low half first as well: 0x00010002 becomes 02 00 01 00.
  Put16(s, at, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, at + 2, static_cast<uint16_t>(v >> 16));
}

// Offsets in the canonical 44-byte header EncodeWav writes.
constexpr size_t kFormatTag = 20, kChannels = 22, kRate = 24, kBlockAlign = 32, kBits = 34,
                 kDataSize = 40;

struct FormatCase {
  const char* name;
  WavEncoding encoding;
  int channels;
  float tolerance;  // one quantisation step
};

TEST(WavDecoder, EachEncodingAndLayoutDecodesToStereoAtTheMixRate) {
  const FormatCase cases[] = {
      {"pcm8 mono", WavEncoding::Pcm8, 1, 1.0f / 128},
      {"pcm16 mono", WavEncoding::Pcm16, 1, 1.0f / 32768},
      {"pcm16 stereo", WavEncoding::Pcm16, 2, 1.0f / 32768},
      {"pcm24 stereo", WavEncoding::Pcm24, 2, 1.0f / 8388608},
      {"float32 stereo", WavEncoding::Float32, 2, 1e-7f},
  };
  // Four frames: left walks through the range, right is its negative.
  const float left[] = {0.0f, 0.5f, -0.5f, -1.0f};
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> in;
    // The values leave out +1, which signed PCM cannot hold exactly: 16 bits end at 32767 / 32768.
    for (float l : left) {
      in.push_back(l);
      // The right channel is minus half the left, so -1 pairs with 0.5 and swapped or merged
      // channels would show.
      if (c.channels == 2) in.push_back(-l * 0.5f);
    }
    const WavDecodeResult result =
        DecodeWav(Bytes(EncodeWav(in, c.channels, kMixSampleRate, c.encoding)));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.sourceChannels, c.channels);
    // Four frames make eight samples whether the source is mono or stereo. The assert also keeps
    // the loop below inside the vector.
    ASSERT_EQ(result.samples.size(), 8u);
    for (size_t f = 0; f < 4; ++f) {
      EXPECT_NEAR(result.samples[f * 2], left[f], c.tolerance);
      const float right = c.channels == 2 ? -left[f] * 0.5f : left[f];  // mono goes to both
      EXPECT_NEAR(result.samples[f * 2 + 1], right, c.tolerance);
    }
  }
}

TEST(WavDecoder, OtherRatesAreResampledLinearlyKeepingTheDuration) {
  // A 24 kHz ramp: every output frame lies on the line, and the length doubles.
  std::vector<float> ramp(240);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  // From 24 kHz to 48 kHz, output frame n lies at source position n / 2: frame 101 reads 50.5,
  // which is 0.0505, and frame 300 reads 150. The second check uses the right channel, so the mono
  // copy is covered too.
  const WavDecodeResult result = DecodeWav(Bytes(EncodeWav(ramp, 1, 24000, WavEncoding::Float32)));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.sourceRate, 24000);
  ASSERT_EQ(result.samples.size(), 480u * 2);
  EXPECT_NEAR(result.samples[2 * 101], 0.0505f, 1e-6f);  // halfway between 50 and 51
  EXPECT_NEAR(result.samples[2 * 300 + 1], 0.150f, 1e-6f);

  // 44.1 kHz, one second, becomes 48000 frames.
  const std::vector<float> second(44100, 0.25f);
  const WavDecodeResult cd = DecodeWav(Bytes(EncodeWav(second, 1, 44100, WavEncoding::Pcm16)));
  ASSERT_TRUE(cd.ok) << cd.error;
  EXPECT_EQ(cd.samples.size(), 48000u * 2);
}

TEST(WavDecoder, ExtensibleFormatAndExtraChunksAreRead) {
  const std::vector<float> in = {0.5f, -0.5f};
  std::string plain = EncodeWav(in, 1, kMixSampleRate, WavEncoding::Pcm16);
  // Rebuild as: RIFF, an odd-sized "LIST" chunk (padded), a 40-byte extensible "fmt ", data.
  std::string fmt = plain.substr(20, 16);
  // 0xFFFE marks the extensible format. The real tag then stands in the first two bytes of the
  // 16-byte identifier appended last, here 1 for PCM.
  Put16(fmt, 0, 0xFFFE);
  // The lengths are given explicitly because these literals contain zero bytes, where a plain C
  // string would end.
  fmt += std::string("\x16\x00", 2);          // cbSize 22
  fmt += std::string("\x10\x00", 2);          // valid bits
  fmt += std::string("\x04\x00\x00\x00", 4);  // channel mask
  fmt += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
  std::string file = "RIFF0000WAVE";
  // The chunk declares 3 bytes and a pad byte follows, since chunks start at even offsets; a
  // reader that skips only 3 would find the next name one byte off. The literal is split because
  // "\x00abc" would be read as a single hex escape.
  file += std::string(
      "LIST\x03\x00\x00\x00"
      "abc\0",
      12);
  // 0x28 is 40: the 16 basic bytes plus 2 + 2 + 4 + 16 appended above.
  file += std::string("fmt \x28\x00\x00\x00", 8) + fmt;
  // From byte 36 on, the plain file holds the data chunk with its header.
  file += plain.substr(36);
  // The RIFF size counts what follows its own field, hence minus 8. It replaces the "0000" written
  // above.
  Put32(file, 4, static_cast<uint32_t>(file.size() - 8));
  const WavDecodeResult result = DecodeWav(Bytes(file));
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.samples.size(), 4u);
  EXPECT_NEAR(result.samples[2], -0.5f, 1e-4f);
}

struct BadCase {
  const char* name;
  std::string bytes;
  const char* reason;  // part of the message
};

TEST(WavDecoder, BrokenAndUnsupportedFilesAreRefusedWithTheReason) {
  const std::vector<float> four = {0.1f, 0.2f, 0.3f, 0.4f};
  // Four values in stereo are 2 frames of 4 bytes, so the file has 44 + 8 = 52 bytes.
  const std::string good = EncodeWav(four, 2, kMixSampleRate, WavEncoding::Pcm16);
  // Edits a copy, so the good file stays intact for the other cases.
  auto with = [&](auto edit) {
    std::string s = good;
    edit(s);
    return s;
  };
  // The numbers fit the 52-byte file. Cutting 3 bytes leaves 5 of the 8 data bytes, byte 40 is the
  // middle of the data chunk's header, and a data size of 6 is one and a half frames.
  const BadCase cases[] = {
      {"empty", "", "empty file"},
      {"short header", good.substr(0, 10), "truncated"},
      {"not wave", with([](std::string& s) { std::memcpy(&s[8], "AVI ", 4); }),
       "not a RIFF/WAVE file"},
      {"cut inside the data", good.substr(0, good.size() - 3), "truncated: chunk \"data\""},
      {"cut inside a chunk header", good.substr(0, 40), "chunk header at byte 36 is cut off"},
      {"data ends inside a frame", with([](std::string& s) { Put32(s, kDataSize, 6); }),
       "ends inside a frame"},
      {"no format chunk", with([](std::string& s) { std::memcpy(&s[12], "junk", 4); }),
       "no format chunk"},
      {"no data chunk", good.substr(0, 36), "no data chunk"},
      {"no samples", with([](std::string& s) { Put32(s, kDataSize, 0); }), "no samples"},
      {"adpcm", with([](std::string& s) { Put16(s, kFormatTag, 2); }), "format tag 2"},
      {"six channels", with([](std::string& s) {
         // Block align is channels times bytes per sample, 6 * 2 = 12. It changes along with the
         // count, so that the channel count is the only thing to refuse.
         Put16(s, kChannels, 6);
         Put16(s, kBlockAlign, 12);
       }),
       "channel count 6"},
      {"32-bit pcm", with([](std::string& s) {
         // Again kept consistent: 2 channels of 4 bytes make 8.
         Put16(s, kBits, 32);
         Put16(s, kBlockAlign, 8);
       }),
       "32 bits for PCM"},
      {"zero rate", with([](std::string& s) { Put32(s, kRate, 0); }), "sample rate 0 Hz"},
      {"block align lies", with([](std::string& s) { Put16(s, kBlockAlign, 3); }), "block align 3"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WavDecodeResult result = DecodeWav(Bytes(c.bytes));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.samples.empty());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

TEST(WavDecoder, NonFiniteFloatSamplesBecomeSilence) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> in = {std::nanf(""), inf, -inf, 0.5f};
  const WavDecodeResult result =
      DecodeWav(Bytes(EncodeWav(in, 1, kMixSampleRate, WavEncoding::Float32)));
  ASSERT_TRUE(result.ok);
  // Mono goes to both channels, so three bad values become six zeros. Infinity is silenced too,
  // not clipped to 1.
  EXPECT_EQ(result.samples, (std::vector<float>{0, 0, 0, 0, 0, 0, 0.5f, 0.5f}));
}

TEST(WavDecoder, HugeFloatSamplesAreClippedSoResamplingStaysFinite) {
  // Two extreme samples at another rate: interpolating between them must not overflow.
  const float huge = std::numeric_limits<float>::max();
  // The difference between huge and -huge is infinite in float, so clipping has to come before the
  // interpolation, not after it.
  const std::vector<float> in = {huge, -huge, huge, 2.0f};
  const WavDecodeResult result = DecodeWav(Bytes(EncodeWav(in, 1, 29000, WavEncoding::Float32)));
  ASSERT_TRUE(result.ok);
  for (float sample : result.samples) {
    EXPECT_TRUE(std::isfinite(sample));
    EXPECT_LE(std::abs(sample), 1.0f);
  }
}

// Points Resources at a temporary asset root. Root and loaded clips are static state that outlasts
// a test, so TearDown drops the clips and resets the root while the folder object still exists.
class ClipLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(folder_ / "assets");
    RegisterAudioResources();
  }
  void TearDown() override {
    Resources::UnloadAll();
    Resources::SetRoot({});
  }
  testing::TempFolder folder_;
  LogCapture log_;
};

TEST_F(ClipLoading, ClipsLoadByPathAndABrokenFileIsAnErrorNamingItAndNoClip) {
  // 4800 frames at 48 kHz last 0.1 seconds.
  const std::vector<float> tenth(4800, 0.1f);
  ASSERT_TRUE(WriteFileAtomically(folder_ / "assets/sounds/ok.wav",
                                  EncodeWav(tenth, 1, kMixSampleRate, WavEncoding::Pcm16)));
  const std::string good = EncodeWav(tenth, 1, kMixSampleRate, WavEncoding::Pcm16);
  // The header survives, but only 456 of the 9600 data bytes do, so the decoder itself has to
  // notice the cut.
  ASSERT_TRUE(WriteFileAtomically(folder_ / "assets/sounds/cut.wav", good.substr(0, 500)));

  Handle<AudioClip> ok = Resources::Load<AudioClip>("sounds/ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->Name(), "ok");
  EXPECT_FLOAT_EQ(ok->Length(), 0.1f);

  EXPECT_FALSE(Resources::Load<AudioClip>("sounds/cut"));
  const std::string file = (folder_ / "assets/sounds/cut.wav").string();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "AudioClip->FromWav: [" + file + "] truncated"));
  EXPECT_FALSE(Resources::Load<AudioClip>("sounds/missing"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "sounds/missing"));
}

}  // namespace
}  // namespace platform
