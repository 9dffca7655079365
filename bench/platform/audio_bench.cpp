// Cost of mixing one device buffer against the floor of summing the same samples in a plain loop,
// and of decoding a clip. One buffer of 1024 frames lasts 21.3 ms of sound.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/wav_decoder.h"
#include "platform/audio/wav_writer.h"
#include "platform/host/headless_host.h"

namespace platform {
namespace {

constexpr int kBufferFrames = 1024;

// One 1024-frame buffer with N looping voices through one mixer group.
void BM_AudioMix(benchmark::State& state) {
  HeadlessHost host;
  AudioEngine audio(AudioSettings{.output = AudioOutput::Manual});
  AudioMixer mixer("mixer");
  mixer.AddGroup("Master");
  AudioMixerGroup* sfx = mixer.AddGroup("Master/SFX");
  AudioClip clip("tone", std::vector<float>(kMixSampleRate * 2, 0.001f));
  for (int64_t i = 0; i < state.range(0); ++i) {
    AudioSource* source = GameObject::Create("voice")->AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->SetLoop(true);
    source->SetOutputAudioMixerGroup(sfx);
    source->Play();
  }
  std::vector<float> out(kBufferFrames * 2);
  for (auto _ : state) {
    audio.Mix(out.data(), kBufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kBufferFrames);
}
BENCHMARK(BM_AudioMix)->Arg(1)->Arg(16)->Arg(128);

// The floor: the same number of samples summed with a gain, from contiguous arrays.
void BM_AudioMixBaselineSum(benchmark::State& state) {
  std::vector<std::vector<float>> voices(static_cast<size_t>(state.range(0)),
                                         std::vector<float>(kBufferFrames * 2, 0.001f));
  std::vector<float> out(kBufferFrames * 2);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (const auto& voice : voices) {
      for (size_t s = 0; s < out.size(); ++s) out[s] += voice[s] * 0.5f;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kBufferFrames);
}
BENCHMARK(BM_AudioMixBaselineSum)->Arg(1)->Arg(16)->Arg(128);

// Decoding one second of mono 16-bit 22.05 kHz (the sound set's format) to the mix format.
void BM_WavDecode(benchmark::State& state) {
  const std::vector<float> second(22050, 0.25f);
  const std::string file = EncodeWav(second, 1, 22050, WavEncoding::Pcm16);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  for (auto _ : state) {
    WavDecodeResult result = DecodeWav(bytes);
    benchmark::DoNotOptimize(result.samples.data());
  }
}
BENCHMARK(BM_WavDecode);

}  // namespace
}  // namespace platform
