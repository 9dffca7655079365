// The sound manager's layers reach the mix through their mixer groups.
#include <gtest/gtest.h>

#include <vector>

#include "game/audio/sound_manager_player.h"
#include "platform/audio/audio_engine.h"
#include "platform/host/headless_host.h"
#include "platform/resources/resources.h"

namespace game {
namespace {

constexpr const char* kLevel = "test/sound_manager_level";

// A 0.4 constant clip, pulled through the manager's sources by hand.
class SoundManagerMixTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  platform::AudioEngine audio{{.output = platform::AudioOutput::Manual}};

  // A constant clip makes an output sample equal 0.4 times the sum of the gains in play, so the
  // checks do not depend on how far playback has run.
  SoundManagerMixTest() {
    platform::Resources::RegisterBuiltIn<platform::AudioClip>(kLevel, [] {
      return std::make_unique<platform::AudioClip>("level", std::vector<float>(48000 * 2, 0.4f));
    });
  }

  float PullLeft() {
    // Two floats per frame, left first, so 16 frames need 32 floats and out[0] is the left sample
    // of the first frame.
    std::vector<float> out(2 * 16);
    audio.Mix(out.data(), 16);
    return out[0];
  }
};

TEST_F(SoundManagerMixTest, LayerVolumesScaleTheirOwnLayerOnly) {
  SoundManagerPlayer* manager = SoundManagerPlayer::Instance();
  manager->SetLayerVolume(SoundType::SFX, -6.0f);
  manager->PlaySound(kLevel, SoundType::SFX, false);
  host.Step();
  // A level of -6 dB is a gain of 10^(-6/20), about 0.501, so the sample is about 0.2.
  EXPECT_NEAR(PullLeft(), 0.4f * 0.501f, 0.005f);

  manager->PlaySound(kLevel, SoundType::BGM, true);
  host.Step();
  EXPECT_NEAR(PullLeft(), 0.4f * 0.501f + 0.4f, 0.005f);

  manager->StopAllSoundsOnLayer(SoundType::SFX);
  manager->SetLayerVolume(SoundType::BGM, -80.0f);
  host.Step();
  // Plain decibel arithmetic would leave 0.4 * 10^(-80/20) = 0.00004, above the tolerance, so -80
  // dB has to count as full silence.
  EXPECT_NEAR(PullLeft(), 0.0f, 1e-6f);
}

TEST_F(SoundManagerMixTest, OneShotsOnASharedSourceOverlap) {
  SoundManagerPlayer* manager = SoundManagerPlayer::Instance();
  manager->SetLayerVolume(SoundType::SFX, -6.0f);
  SoundManagerClip* first = manager->PlaySound(kLevel, SoundType::SFX, false);
  SoundManagerClip* second = manager->PlaySound(kLevel, SoundType::SFX, false);
  ASSERT_EQ(first->_audiSource.Get(), second->_audiSource.Get());
  host.Step();
  EXPECT_NEAR(PullLeft(), 2.0f * 0.4f * 0.501f, 0.01f);
}

}  // namespace
}  // namespace game
