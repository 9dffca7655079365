/*
 * Plays clips through the sound manager on a silent audio engine and checks which record and which
 * audio source each call ends up with. A layer holds a list of records, each naming a clip and
 * pointing at a source on the manager's object, and several records may share one source.
 * PlaySound therefore has two questions to settle: whether a free record can be reused, and
 * whether a source can be shared. The tests step the host to let sounds end, then play again and
 * compare pointers. The last test builds a manager by hand around a mixer that lacks the layer
 * groups.
 */
#include "game/audio/sound_manager_player.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/resources/resources.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::AudioSource;

constexpr const char* kTap = "sounds/tap";      // 0.06 s
constexpr const char* kRazor = "sounds/razor";  // 1 s
constexpr const char* kBgm = "sounds/bgm_loop";

class SoundManagerPlayerTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  platform::LogCapture capture;
  // Members are initialised in declaration order, so the host, the engine and the log capture are
  // all in place when Instance() runs. Keep this one last.
  SoundManagerPlayer* manager = SoundManagerPlayer::Instance();

  size_t RecordCount(SoundType layer) { return manager->_layers[layer].size(); }
  // Counts the sources of both layers together, since they all sit on the manager's one object.
  size_t SourceCount() { return manager->GetGameObject()->GetComponents<AudioSource>().size(); }
  // Steps until no record of the layer is playing.
  void StepUntilQuiet(SoundType layer) {
    // A failed ASSERT in a helper returns from the helper only, so the calling test would go on. A
    // paused record counts as quiet here, because its source reports that it is not playing.
    ASSERT_TRUE(host.StepUntil(
        [&] {
          for (const auto& record : manager->_layers[layer]) {
            if (record->_audiSource->IsPlaying()) return false;
          }
          return true;
        },
        600));
  }
};

TEST_F(SoundManagerPlayerTest, CreatedWithBothLayersAndTheMixer) {
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, SoundManagerPlayer::Instance());
  EXPECT_TRUE(manager->GetGameObject()->SurvivesSceneLoad());
  EXPECT_EQ(manager->_layers.size(), 2u);
  EXPECT_TRUE(manager->_layers[SoundType::BGM].empty());
  EXPECT_TRUE(manager->_layers[SoundType::SFX].empty());
  ASSERT_TRUE(manager->masterMixer);
  EXPECT_EQ(manager->GetAudioGroup(SoundType::BGM)->Path(), "Master/BGM");
  EXPECT_EQ(manager->GetAudioGroup(SoundType::SFX)->Path(), "Master/SFX");
}

TEST_F(SoundManagerPlayerTest, FirstPlayAddsOneRoutedSourceAndLogsItsGroup) {
  SoundManagerClip* record = manager->PlaySound(kTap, SoundType::SFX, false);
  ASSERT_EQ(RecordCount(SoundType::SFX), 1u);
  EXPECT_EQ(SourceCount(), 1u);
  // The returned pointer is the layer's own record, not a copy, so tests can hold it and watch
  // later calls change it.
  EXPECT_EQ(record, manager->_layers[SoundType::SFX][0].get());
  EXPECT_EQ(record->_audioClipPath, kTap);
  AudioSource* source = record->_audiSource.Get();
  EXPECT_EQ(source->OutputAudioMixerGroup()->Path(), "Master/SFX");
  EXPECT_FALSE(source->PlayOnAwake());
  EXPECT_FALSE(source->Loop());
  EXPECT_TRUE(manager->IsPlaying(kTap, SoundType::SFX));
  EXPECT_FALSE(manager->IsPlaying(kTap, SoundType::BGM));
  // Creating the manager must log nothing at Info level, as the capture was already listening by
  // then.
  EXPECT_EQ(capture.Count(platform::LogLevel::Info), 1);
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Info, "SetAudioGroup to: SFX"));
}

TEST_F(SoundManagerPlayerTest, ABusyClipSharesItsSourceAndAFreeRecordIsReused) {
  SoundManagerClip* first = manager->PlaySound(kTap, SoundType::SFX, false);
  manager->PlaySound(kTap, SoundType::SFX, false);
  manager->PlaySound(kTap, SoundType::SFX, false);
  EXPECT_EQ(RecordCount(SoundType::SFX), 3u);
  EXPECT_EQ(SourceCount(), 1u);
  for (const auto& record : manager->_layers[SoundType::SFX]) {
    EXPECT_EQ(record->_audiSource.Get(), first->_audiSource.Get());
  }
  // One group line per new record.
  EXPECT_EQ(capture.Count(platform::LogLevel::Info), 3);

  StepUntilQuiet(SoundType::SFX);
  EXPECT_FALSE(manager->IsPlaying(kTap, SoundType::SFX));
  // With all three records free, the earliest is taken even though it last named another clip. Its
  // path is rewritten, while the other two go on naming the tap.
  EXPECT_EQ(manager->PlaySound(kRazor, SoundType::SFX, false), first);
  EXPECT_EQ(RecordCount(SoundType::SFX), 3u);
  EXPECT_EQ(first->_audioClipPath, kRazor);
}

// Two quick taps leave two records naming the tap on one source. When the razor's buzz later
// takes that source, a tap must not join it: the join would switch the loop off and swap the
// clip, and the buzz would stop with the tap.
TEST_F(SoundManagerPlayerTest, AOneShotJoinsOnlyASourceThatIsPlayingItsClipNow) {
  SoundManagerClip* first = manager->PlaySound(kTap, SoundType::SFX, false);
  SoundManagerClip* second = manager->PlaySound(kTap, SoundType::SFX, false);
  ASSERT_EQ(second->_audiSource.Get(), first->_audiSource.Get());
  StepUntilQuiet(SoundType::SFX);
  // The first record is free again and is reused together with its source, which the second record
  // still points at. That leaves one source with two records that disagree about its clip.
  SoundManagerClip* buzz = manager->PlaySound(kRazor, SoundType::SFX, true);
  ASSERT_EQ(buzz, first);
  AudioSource* razorSource = buzz->_audiSource.Get();
  ASSERT_EQ(second->_audioClipPath, kTap);  // a stale name on the buzzing source

  SoundManagerClip* tap = manager->PlaySound(kTap, SoundType::SFX, false);
  // Matching on the record's name and on a playing source would both succeed for the second
  // record. What rules it out is the clip the source holds at this moment.
  EXPECT_NE(tap->_audiSource.Get(), razorSource);
  EXPECT_TRUE(razorSource->Loop());
  EXPECT_EQ(razorSource->Clip(), platform::Resources::Load<platform::AudioClip>(kRazor));
  host.StepSeconds(1.5);  // past the end of the razor clip: the loop goes on
  EXPECT_TRUE(razorSource->IsPlaying());
  EXPECT_TRUE(manager->IsPlaying(kRazor, SoundType::SFX));

  // A one-shot of the looping clip itself gets a source of its own too.
  SoundManagerClip* razorShot = manager->PlaySound(kRazor, SoundType::SFX, false);
  // The clip matches this time, so the loop flag has to keep the one-shot away. Sharing would turn
  // the loop off and end the buzz with the shot.
  EXPECT_NE(razorShot->_audiSource.Get(), razorSource);
  host.StepSeconds(1.5);
  EXPECT_TRUE(razorSource->IsPlaying());
  EXPECT_TRUE(razorSource->Loop());
}

TEST_F(SoundManagerPlayerTest, TwoDifferentEffectsAtOnceUseTwoSources) {
  SoundManagerClip* tap = manager->PlaySound(kTap, SoundType::SFX, false);
  SoundManagerClip* razor = manager->PlaySound(kRazor, SoundType::SFX, false);
  EXPECT_NE(tap->_audiSource.Get(), razor->_audiSource.Get());
  EXPECT_EQ(SourceCount(), 2u);
  // The music layer has its own pool.
  manager->PlaySound(kBgm, SoundType::BGM, true);
  EXPECT_EQ(SourceCount(), 3u);
  EXPECT_EQ(RecordCount(SoundType::BGM), 1u);
}

TEST_F(SoundManagerPlayerTest, APausedRecordIsSkippedUntilUnpaused) {
  SoundManagerClip* paused = manager->PlaySound(kRazor, SoundType::SFX, false);
  // A paused source looks just like a finished one to IsPlaying(), so the record's own _isPaused
  // flag is what keeps it from being handed out and losing its position.
  paused->PauseClip();
  EXPECT_FALSE(paused->_audiSource->IsPlaying());  // silent, yet reserved
  SoundManagerClip* next = manager->PlaySound(kTap, SoundType::SFX, false);
  EXPECT_NE(next, paused);
  EXPECT_NE(next->_audiSource.Get(), paused->_audiSource.Get());
  // The same clip as the paused one does not join the held source either.
  SoundManagerClip* again = manager->PlaySound(kRazor, SoundType::SFX, false);
  EXPECT_NE(again->_audiSource.Get(), paused->_audiSource.Get());
  EXPECT_TRUE(again->_audiSource->IsPlaying());

  paused->UnPauseClip();
  EXPECT_FALSE(paused->_isPaused);
  EXPECT_TRUE(paused->_audiSource->IsPlaying());
  StepUntilQuiet(SoundType::SFX);
  // Once unpaused and played to its end, the record is free like the others, and being the
  // earliest in the layer it is picked first.
  EXPECT_EQ(manager->PlaySound(kTap, SoundType::SFX, false), paused);
}

TEST_F(SoundManagerPlayerTest, StoppingTouchesOnlyWhatItNames) {
  SoundManagerClip* music = manager->PlaySound(kBgm, SoundType::BGM, true);
  SoundManagerClip* loop = manager->PlaySound(kRazor, SoundType::SFX, true);
  // The music clip is played on the effects layer as well, so that one name is live on both layers
  // and StopSFX can be seen to respect the layer.
  SoundManagerClip* shot = manager->PlaySound(kBgm, SoundType::SFX, false);
  EXPECT_TRUE(music->_audiSource->Loop());

  // The music is looping too, so the loop flag alone is not enough to select what stops; the layer
  // must match as well.
  manager->StopLoopSFX();
  EXPECT_FALSE(loop->_audiSource->IsPlaying());
  EXPECT_TRUE(shot->_audiSource->IsPlaying());
  EXPECT_TRUE(music->_audiSource->IsPlaying());

  // Two overlapping one-shots on one shared source stop together.
  manager->PlaySound(kBgm, SoundType::SFX, false);
  EXPECT_EQ(manager->_layers[SoundType::SFX].back()->_audiSource.Get(), shot->_audiSource.Get());
  manager->StopSFX(kBgm);
  EXPECT_FALSE(manager->IsPlaying(kBgm, SoundType::SFX));
  EXPECT_TRUE(manager->IsPlaying(kBgm, SoundType::BGM));

  manager->StopAllSoundsOnLayer(SoundType::BGM);
  EXPECT_FALSE(music->_audiSource->IsPlaying());
}

TEST_F(SoundManagerPlayerTest, ClipLengthOfPlayedAndUnplayedNames) {
  // The length is known only for a name the layer has played. The clip exists as a resource, yet
  // the answer is 0 until a record names it, and stays 0 on the other layer.
  EXPECT_EQ(manager->GetClipLength(kRazor, SoundType::SFX), 0.0f);
  manager->PlaySound(kRazor, SoundType::SFX, false);
  EXPECT_NEAR(manager->GetClipLength(kRazor, SoundType::SFX), 1.0f, 1e-3f);
  EXPECT_EQ(manager->GetClipLength(kRazor, SoundType::BGM), 0.0f);
  EXPECT_EQ(manager->GetClipLength(kTap, SoundType::SFX), 0.0f);
}

TEST_F(SoundManagerPlayerTest, LayerVolumeDrivesTheMixerParameter) {
  manager->SetLayerVolume(SoundType::SFX, -6.0f);
  manager->SetLayerVolume(SoundType::BGM, -20.0f);
  float sfx = 0.0f;
  float bgm = 0.0f;
  ASSERT_TRUE(manager->masterMixer->GetFloat("SFX_Volume", sfx));
  ASSERT_TRUE(manager->masterMixer->GetFloat("BGM_Volume", bgm));
  EXPECT_FLOAT_EQ(sfx, -6.0f);
  EXPECT_FLOAT_EQ(bgm, -20.0f);
  // The parameter is in decibels and the gain is linear: -6 dB gives about 0.501, within 0.01 of
  // one half.
  EXPECT_NEAR(manager->GetAudioGroup(SoundType::SFX)->EffectiveGain(), 0.5f, 0.01f);
}

TEST_F(SoundManagerPlayerTest, MissingClipPlaysNothingAndTheRecordStaysUsable) {
  SoundManagerClip* record = manager->PlaySound("sounds/no_such_clip", SoundType::SFX, false);
  // A failed load still returns a record with a source, so callers get no null here; the source
  // just has no clip.
  EXPECT_FALSE(record->_audiSource->Clip());
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "sounds/no_such_clip"));
  EXPECT_FALSE(manager->IsPlaying("sounds/no_such_clip", SoundType::SFX));
  EXPECT_EQ(manager->GetClipLength("sounds/no_such_clip", SoundType::SFX), 0.0f);
  host.Step();
  // Nothing is playing on the record, so it counts as free and the next sound takes it over
  // instead of adding another.
  EXPECT_EQ(manager->PlaySound(kTap, SoundType::SFX, false), record);
  EXPECT_TRUE(record->_audiSource->IsPlaying());
}

TEST_F(SoundManagerPlayerTest, MuteSilencesWithoutStopping) {
  SoundManagerClip* record = manager->PlaySound(kRazor, SoundType::SFX, true);
  record->MuteClip();
  EXPECT_TRUE(record->_audiSource->Mute());
  // A muted sound keeps running, so unlike a paused one it is still reported as playing.
  EXPECT_TRUE(record->_audiSource->IsPlaying());
  record->UnmuteClip();
  EXPECT_FALSE(record->_audiSource->Mute());
}

TEST(SoundManagerMixer, MissingMixerIsReportedAndSourcesPlayUnrouted) {
  platform::HeadlessHost host;
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  platform::LogCapture capture;
  platform::GameObject* go = platform::GameObject::Create("manager");
  // The object is inactive while the component is added, so that masterMixer can be set before
  // activation starts the manager. Activating first would leave it to find a mixer of its own.
  go->SetActive(false);
  auto* manager = go->AddComponent<SoundManagerPlayer>();
  auto mixer = std::make_unique<platform::AudioMixer>("no groups");
  // With only the root group present, looking up either layer's group fails, as does setting a
  // volume parameter.
  mixer->AddGroup("Master");
  manager->masterMixer = mixer.get();
  go->SetActive(true);
  EXPECT_EQ(manager->masterMixer.Get(), mixer.get());  // a set mixer is kept
  SoundManagerClip* record = manager->PlaySound(kTap, SoundType::BGM, false);
  EXPECT_FALSE(record->_audiSource->OutputAudioMixerGroup());
  EXPECT_TRUE(record->_audiSource->IsPlaying());
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "can NOT find group [BGM]"));
  manager->SetLayerVolume(SoundType::SFX, 0.0f);
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "can NOT set [SFX_Volume]"));
}

}  // namespace
}  // namespace game
