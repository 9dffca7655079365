/*
 * Drives audio sources on a headless host and checks the mixed samples themselves. In the fixture
 * tests the output is manual, so Pull calls Mix for an exact number of frames, and constant and
 * ramp clips make levels and play positions readable from the result. Mix moves voices forward,
 * while Update is the engine's step that brings group volumes to playing sounds and notices ended
 * voices, so the order of the two calls matters. One test mixes on a second thread, and the last
 * ones run an engine without a device or no engine at all.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_format.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// A clip whose every sample is `value`.
std::unique_ptr<AudioClip> Constant(float value, size_t frames) {
  // Samples are interleaved stereo, so 100 frames take 200 floats.
  return std::make_unique<AudioClip>("constant", std::vector<float>(frames * 2, value));
}

// A clip whose frame i holds i / 1000 on both channels, so a sample tells the play position.
std::unique_ptr<AudioClip> Ramp(size_t frames) {
  std::vector<float> samples(frames * 2);
  // Integer division gives both channels of a frame the same value: samples 6 and 7 both hold
  // 0.003.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i / 2) / 1000.0f;
  return std::make_unique<AudioClip>("ramp", std::move(samples));
}

// Sources and a mixer on the headless host, with the mix pulled by hand.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer_.AddGroup("Master");
    // SFX and BGM lie under Master by path, so a sound routed to SFX is scaled by its own group
    // and by the master as well.
    sfx_ = mixer_.AddGroup("Master/SFX");
    mixer_.AddGroup("Master/BGM");
    mixer_.ExposeParameter("Master_Volume", "Master");
    mixer_.ExposeParameter("SFX_Volume", "Master/SFX");
    mixer_.ExposeParameter("BGM_Volume", "Master/BGM");
  }

  AudioSource& NewSource(const char* name = "speaker") {
    AudioSource* source = GameObject::Create(name)->AddComponent<AudioSource>();
    // With play on awake off, a source sounds only after a test asks for it, which keeps the
    // expected frame positions exact.
    source->SetPlayOnAwake(false);
    return *source;
  }

  // The left channel of the next `frames` frames (channels are checked where they differ).
  std::vector<float> Pull(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    audio_.Mix(out.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (size_t i = 0; i < left.size(); ++i) {
      // The clips hold equal values on both channels, so an exact comparison is right here and
      // returning the left channel alone loses nothing.
      EXPECT_EQ(out[i * 2], out[i * 2 + 1]);
      left[i] = out[i * 2];
    }
    return left;
  }

  // Members are built from top to bottom and destroyed in reverse, so the engine lives only while
  // the host does. Keep that order when adding members.
  HeadlessHost host_;
  AudioEngine audio_{AudioSettings{.output = AudioOutput::Manual}};
  AudioMixer mixer_{"mixer"};
  AudioMixerGroup* sfx_ = nullptr;
  LogCapture log_;
};

// ASSERT_NEAR returns from this helper only: a wrong buffer reports its first bad frame once, and
// the calling test goes on.
void ExpectAll(const std::vector<float>& samples, float value, float tolerance = 1e-6f) {
  for (size_t i = 0; i < samples.size(); ++i) {
    ASSERT_NEAR(samples[i], value, tolerance) << "at frame " << i;
  }
}

TEST_F(AudioSourceTest, OneSourceThroughSfxAtMinus6DbPullsHalfAmplitude) {
  auto clip = Constant(0.8f, kMixSampleRate);
  AudioSource& source = NewSource();
  source.SetClip(clip.get());
  source.SetOutputAudioMixerGroup(sfx_);
  ASSERT_TRUE(mixer_.SetFloat("SFX_Volume", -6.0f));
  source.Play();
  ExpectAll(Pull(480), 0.4f, 0.002f);

  // Parameter changes reach a playing sound at the engine's next step.
  struct Level {
    // Group volumes in decibels, and the sample expected from the 0.8 clip.
    float master, sfx, expected;
  };
  // Group factors multiply: -6 dB on both is about 0.251, giving 0.201. At -80 dB either group
  // alone brings 0.8 down to 0.00008.
  for (const Level& level :
       {Level{0, 0, 0.8f}, Level{-6, -6, 0.2f}, Level{0, -80, 0.0f}, Level{-80, 0, 0.0f}}) {
    SCOPED_TRACE(level.expected);
    mixer_.SetFloat("Master_Volume", level.master);
    mixer_.SetFloat("SFX_Volume", level.sfx);
    audio_.Update(0);
    ExpectAll(Pull(64), level.expected, 0.002f);
  }
  // The music group is not touched by the effects parameter.
  mixer_.SetFloat("Master_Volume", 0);
  // The last case left SFX at 0 dB, so the full 0.8 is expected again.
  mixer_.SetFloat("BGM_Volume", -80);
  audio_.Update(0);
  ExpectAll(Pull(64), 0.8f, 1e-6f);
}

TEST_F(AudioSourceTest, OneShotsOverlapOnOneSourceAndEndOnTheirOwn) {
  auto shortClip = Constant(0.25f, 100);
  auto longClip = Constant(0.25f, 300);
  AudioSource& source = NewSource();
  source.PlayOneShot(shortClip.get());
  source.PlayOneShot(longClip.get(), 2.0f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(audio_.LiveVoiceCount(), 2);

  // Both shots start together: frames 0 to 99 hold 0.25 + 0.25 * 2 = 0.75, then the longer one
  // goes on alone at 0.5. The scale of 2 is applied unclamped.
  std::vector<float> first = Pull(200);
  ExpectAll({first.begin(), first.begin() + 100}, 0.75f);
  ExpectAll({first.begin() + 100, first.end()}, 0.5f);
  audio_.Update(0);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(audio_.LiveVoiceCount(), 1);

  // The long shot has 300 - 200 = 100 frames left, and silence fills the rest of the buffer.
  std::vector<float> second = Pull(200);
  ExpectAll({second.begin(), second.begin() + 100}, 0.5f);
  ExpectAll({second.begin() + 100, second.end()}, 0.0f);
  // Ending is seen at the engine's step after the mix passed the end.
  EXPECT_TRUE(source.IsPlaying());
  audio_.Update(0);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio_.LiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceAndLeavesOneShotsPlaying) {
  auto ramp = Ramp(1000);
  auto shot = Constant(0.5f, 1000);
  AudioSource& source = NewSource();
  source.SetClip(ramp.get());
  source.Play();
  source.PlayOneShot(shot.get());
  // Moves the ramp to frame 100. Without a restart the next frame would read 0.1 + 0.5 = 0.6
  // instead of 0.5.
  Pull(100);
  source.Play();
  EXPECT_NEAR(Pull(1)[0], 0.5f, 1e-6f);  // ramp back at 0, one-shot still there
  EXPECT_EQ(audio_.LiveVoiceCount(), 2);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionStopEndsEverythingAndLoopWraps) {
  auto ramp = Ramp(100);
  auto shot = Constant(0.5f, 1000);
  AudioSource& source = NewSource();
  source.SetClip(ramp.get());
  source.SetLoop(true);
  source.Play();
  // Mix frame n plays clip frame n % 100, so frame 249 reads 0.049 and the ramp stands at frame 50
  // afterwards.
  std::vector<float> looped = Pull(250);
  EXPECT_NEAR(looped[99], 0.099f, 1e-6f);
  EXPECT_NEAR(looped[100], 0.0f, 1e-6f);
  EXPECT_NEAR(looped[249], 0.049f, 1e-6f);

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  source.PlayOneShot(shot.get());  // joins the pause
  // Silence shows that the shot started during the pause waits as well. The ramp does not move
  // meanwhile, so the first frame after UnPause is ramp frame 50 plus the shot, 0.55.
  ExpectAll(Pull(50), 0.0f);
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(Pull(1)[0], 0.050f + 0.5f, 1e-6f);

  // Loop off while playing: the current pass ends and the main voice is done.
  source.SetLoop(false);
  // Stop ends the one-shot too, and it drops the position: the Play below begins at ramp frame 0,
  // not at 51.
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  ExpectAll(Pull(20), 0.0f);
  source.Play();
  std::vector<float> once = Pull(150);
  EXPECT_NEAR(once[0], 0.0f, 1e-6f);
  EXPECT_NEAR(once[99], 0.099f, 1e-6f);
  ExpectAll({once.begin() + 100, once.end()}, 0.0f);
  audio_.Update(0);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TurningLoopOffLetsTheCurrentPassFinish) {
  auto ramp = Ramp(100);
  AudioSource& source = NewSource();
  source.SetClip(ramp.get());
  source.SetLoop(true);
  source.Play();
  // Leaves the loop halfway through its second pass, at frame 50. With looping off 50 frames
  // remain, so rest[49] is clip frame 99 and silence follows.
  Pull(150);
  source.SetLoop(false);
  std::vector<float> rest = Pull(100);
  EXPECT_NEAR(rest[49], 0.099f, 1e-6f);
  ExpectAll({rest.begin() + 50, rest.end()}, 0.0f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingAndVolumeScales) {
  auto ramp = Ramp(1000);
  AudioSource& source = NewSource();
  source.SetClip(ramp.get());
  source.Play();
  source.SetMute(true);
  // A muted voice keeps moving. These 30 frames pass unheard, so the next audible one is frame 30,
  // and frame 31 at half volume gives 0.0155. Mute and volume need no Update in between.
  ExpectAll(Pull(30), 0.0f);
  EXPECT_TRUE(source.IsPlaying());
  source.SetMute(false);
  EXPECT_NEAR(Pull(1)[0], 0.030f, 1e-6f);
  source.SetVolume(0.5f);
  EXPECT_NEAR(Pull(1)[0], 0.031f * 0.5f, 1e-6f);
  // The source's own volume is clamped to 1, unlike the scale of a one-shot.
  source.SetVolume(7.0f);
  EXPECT_EQ(source.Volume(), 1.0f);
}

TEST_F(AudioSourceTest, DisabledSourcesRefuseToPlayAndDisablingStops) {
  auto clip = Constant(0.5f, 1000);
  AudioSource& source = NewSource();
  source.SetClip(clip.get());
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  // On a disabled source Play starts nothing and logs a warning that quotes the game object's
  // name, here the default from NewSource.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "AudioSource->Play: [speaker] is disabled"));
  ExpectAll(Pull(10), 0.0f);

  // Play on awake: enabling plays the clip.
  source.SetPlayOnAwake(true);
  source.SetEnabled(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, APlayWithoutAClipIsSilentAndNamesTheSource) {
  AudioSource& source = NewSource("jukebox");
  source.Play();
  // A null clip ends in a warning, not in a voice.
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "AudioSource->Play: [jukebox] has no clip"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "AudioSource->PlayOneShot: [jukebox]"));
  ExpectAll(Pull(10), 0.0f);
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsVoicesAndAClipMayDieWhilePlaying) {
  auto kept = Constant(0.25f, 1000);
  auto doomed = Constant(0.5f, 1000);
  AudioSource& speaker = NewSource();
  speaker.SetClip(kept.get());
  speaker.SetLoop(true);
  speaker.Play();
  AudioSource& other = NewSource("other");
  other.PlayOneShot(doomed.get());
  // The voice has to keep the samples alive by itself, since the source was only lent a pointer to
  // the clip.
  doomed.reset();  // the sound plays on to its end
  EXPECT_NEAR(Pull(1)[0], 0.75f, 1e-6f);

  // The reference speaker must not be used after this call.
  World::Current()->DestroyImmediate(speaker.GetGameObject());
  EXPECT_NEAR(Pull(1)[0], 0.5f, 1e-6f);
  // Two of the 1000 frames of the other sound are gone, so this passes its end. The speaker was
  // looping and would never end by itself, so a count of zero also shows that destroying it
  // released its voice.
  Pull(1000);
  audio_.Update(0);
  EXPECT_EQ(audio_.LiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, VoicesBeyondTheCapAreRefusedUntilSomeEnd) {
  auto blip = Constant(0.001f, 10);
  AudioSource& source = NewSource();
  // The last five plays find no free voice and are dropped with a warning.
  for (int i = 0; i < AudioEngine::kMaxVoices + 5; ++i) source.PlayOneShot(blip.get());
  EXPECT_EQ(audio_.LiveVoiceCount(), AudioEngine::kMaxVoices);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "voices already playing"));
  // 128 voices of 0.001 add up to 0.128, so this number has to change together with kMaxVoices.
  EXPECT_NEAR(Pull(1)[0], 0.128f, 1e-5f);
  // Each blip lasts 10 frames, so all have ended by now; Update then frees their voices for the
  // next play.
  Pull(20);
  audio_.Update(0);
  source.PlayOneShot(blip.get());
  EXPECT_EQ(audio_.LiveVoiceCount(), 1);
}

// One thread mixes while the main thread starts, stops and changes sounds. How the calls
// interleave differs from run to run, so no sample values are checked, only that no voice is left
// at the end.
TEST_F(AudioSourceTest, TheMainThreadHandsOverSafelyWhileAnotherThreadMixes) {
  auto clip = Constant(0.01f, 300);
  AudioSource& a = NewSource("a");
  AudioSource& b = NewSource("b");
  a.SetClip(clip.get());
  a.SetOutputAudioMixerGroup(sfx_);
  std::atomic<bool> done{false};
  std::atomic<int> mixes{0};
  std::thread device([&] {
    std::vector<float> buffer(256 * 2);
    while (!done.load()) {
      audio_.Mix(buffer.data(), 256);
      ++mixes;
    }
  });
  // At least 3000 rounds, and on until the other thread has mixed a good number of buffers.
  for (int i = 0; i < 3000 || mixes.load() < 500; ++i) {
    a.Play();
    b.PlayOneShot(clip.get(), 0.5f);
    if (i % 3 == 0) b.Stop();
    // i is a multiple of 5 here, so i % 10 is 0 or 5 and the volume switches between 0 and 0.5.
    if (i % 5 == 0) a.SetVolume(static_cast<float>(i % 10) / 10.0f);
    if (i % 7 == 0) mixer_.SetFloat("SFX_Volume", -static_cast<float>(i % 20));
    audio_.Update(0);
  }
  a.Stop();
  b.Stop();
  done = true;
  // After the join no other thread touches the engine, so the last Pull and Update see both stops
  // and settle the voice count.
  device.join();
  Pull(1);
  audio_.Update(0);
  EXPECT_EQ(audio_.LiveVoiceCount(), 0);
}

// Sets an environment variable for one scope and restores it at the end. Declare it before the
// engine, which picks its driver while being constructed. Only the name pointer is kept, so the
// name must outlive the object.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~EnvironmentVariable() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(AudioWithoutDevice, AMissingDriverAndTheDummyDriverRunSilent) {
  for (const char* name : {"browsalon_no_such_driver", "dummy"}) {
    SCOPED_TRACE(name);
    // Declared before the engine, so that it catches what the constructor logs.
    LogCapture log;
    EnvironmentVariable driver("SDL_AUDIODRIVER", name);
    AudioEngine audio;
    EXPECT_EQ(audio.Output(), AudioOutput::Silent);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(log.Contains("running silent"));
  }
}

// No device pulls the mix here, so the host's steps alone must move the voices on, and no test
// code calls Mix or Update.
TEST(AudioWithoutDevice, SoundsStartLoopAndEndOnTheFrameClock) {
  LogCapture log;
  EnvironmentVariable driver("SDL_AUDIODRIVER", "browsalon_no_such_driver");
  HeadlessHost host;
  AudioEngine audio;
  ASSERT_EQ(audio.Output(), AudioOutput::Silent);

  auto tenth = Constant(0.5f, kMixSampleRate / 10);
  auto loop = Constant(0.5f, kMixSampleRate / 10);
  AudioSource* shot = GameObject::Create("shot")->AddComponent<AudioSource>();
  AudioSource* music = GameObject::Create("music")->AddComponent<AudioSource>();
  shot->PlayOneShot(tenth.get());
  music->SetClip(loop.get());
  music->SetLoop(true);
  music->Play();
  host.Step(3);
  EXPECT_TRUE(shot->IsPlaying());
  // The three steps before already used part of the 0.1 second clip, so another 0.1 takes it past
  // its end.
  host.StepSeconds(0.1);
  EXPECT_FALSE(shot->IsPlaying());
  host.StepSeconds(1.0);
  EXPECT_TRUE(music->IsPlaying());
  // Time scale does not slow sound down: it runs on unscaled time.
  host.Engine().Clock().timeScale = 0.0f;
  shot->PlayOneShot(tenth.get());
  // 0.12 seconds outlast the 0.1 second clip. On scaled time the clock would stand still and the
  // shot would never end.
  host.StepSeconds(0.12);
  EXPECT_FALSE(shot->IsPlaying());
}

TEST(AudioWithoutEngine, SourcesPlayNothing) {
  LogCapture log;
  HeadlessHost host;
  auto clip = Constant(0.5f, 100);
  AudioSource* source = GameObject::Create("s")->AddComponent<AudioSource>();
  // With no engine to take the voice, the call starts nothing, and the host still steps normally.
  source->PlayOneShot(clip.get());
  EXPECT_FALSE(source->IsPlaying());
  host.Step(1);
}

}  // namespace
}  // namespace platform
