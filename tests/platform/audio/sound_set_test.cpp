// The game's generated sound set (assets/sounds, made by tools/soundgen) loads by path.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_resources.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

TEST(SoundSet, EverySoundLoadsWithItsLengthAndLoopsJoinWithoutAClick) {
  RegisterAudioResources();
  struct Sound {
    const char* path;
    float seconds;
    bool loops;
  };
  for (const Sound& sound :
       {Sound{"sounds/tap", 0.06f, false}, Sound{"sounds/razor", 1.0f, true},
        Sound{"sounds/blade", 0.32f, false}, Sound{"sounds/bgm_loop", 8.0f, true},
        Sound{"sounds/star", 0.4f, false}}) {
    SCOPED_TRACE(sound.path);
    Handle<AudioClip> clip = Resources::Load<AudioClip>(sound.path);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), sound.seconds, 1e-3f);
    const std::vector<float>& s = clip->Data()->samples;
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.81f);
    if (sound.loops) {
      // The jump from the last frame to the first is no bigger than the largest step inside.
      float largest = 0.0f;
      for (size_t i = 2; i < s.size(); i += 2)
        largest = std::max(largest, std::abs(s[i] - s[i - 2]));
      EXPECT_LE(std::abs(s.front() - s[s.size() - 2]), 0.25f * largest);
    }
  }
  Resources::UnloadAll();
}

}  // namespace
}  // namespace platform
