/*
 * Checks mixer groups, their volumes in decibels and the loading of mixers from JSON. Groups form
 * a tree by path, a parameter drives the volume of one group, and a group's gain is multiplied by
 * those of its parents. Tests that load go through the static Resources, so audio loaders are
 * registered first and loaded assets are dropped afterwards; the others build a mixer in code.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_resources.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

// Turns handles into path strings, in the same order, so whole results can be compared and a
// mismatch prints readable names.
std::vector<std::string> Paths(const std::vector<Handle<AudioMixerGroup>>& groups) {
  std::vector<std::string> paths;
  for (const auto& g : groups) paths.push_back(g->Path());
  return paths;
}

TEST(AudioMixer, TheGameMixerHasTheLayerGroupsAndVolumeParameters) {
  RegisterAudioResources();
  Handle<AudioMixer> mixer = Resources::Load<AudioMixer>("AudioMixer");
  ASSERT_TRUE(mixer);
  for (const char* layer : {"BGM", "SFX"}) {
    SCOPED_TRACE(layer);
    const auto groups = mixer->FindMatchingGroups(layer);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front()->Name(), layer);
    // Starts away from the expected 0 dB, so a GetFloat that wrote nothing would be noticed.
    float volume = 1.0f;
    EXPECT_TRUE(mixer->GetFloat(std::string(layer) + "_Volume", volume));
    EXPECT_EQ(volume, 0.0f);
  }
  Resources::UnloadAll();
}

TEST(AudioMixer, GroupsAreFoundBySubPathInListOrder) {
  AudioMixer mixer("m");
  mixer.AddGroup("Master");
  mixer.AddGroup("Master/SFX");
  mixer.AddGroup("Master/SFX/UI");
  mixer.AddGroup("Master/BGM");
  // \"SFX\" matches from the middle of a path and brings the group's children along, in the order
  // they were added.
  EXPECT_EQ(Paths(mixer.FindMatchingGroups("SFX")),
            (std::vector<std::string>{"Master/SFX", "Master/SFX/UI"}));
  EXPECT_EQ(Paths(mixer.FindMatchingGroups("Master/BGM")),
            (std::vector<std::string>{"Master/BGM"}));
  EXPECT_EQ(mixer.FindMatchingGroups("").size(), 4u);
  EXPECT_TRUE(mixer.FindMatchingGroups("Voice").empty());
}

TEST(AudioMixer, ParametersScaleTheirGroupAndItsChildren) {
  AudioMixer mixer("m");
  AudioMixerGroup* master = mixer.AddGroup("Master");
  // The second argument is the group's own volume in dB; ClearFloat later returns to it.
  AudioMixerGroup* sfx = mixer.AddGroup("Master/SFX", -3.0f);
  ASSERT_TRUE(mixer.ExposeParameter("Master_Volume", "Master"));
  ASSERT_TRUE(mixer.ExposeParameter("SFX_Volume", "Master/SFX"));

  // Decibels convert as 10^(dB/20): -3 dB gives 0.7079. With the master at -6 dB, or 0.5012, the
  // child falls to about 0.355.
  EXPECT_NEAR(sfx->EffectiveGain(), 0.7079f, 1e-4f);
  EXPECT_TRUE(mixer.SetFloat("Master_Volume", -6.0f));
  EXPECT_NEAR(master->EffectiveGain(), 0.5012f, 1e-4f);
  EXPECT_NEAR(sfx->EffectiveGain(), 0.5012f * 0.7079f, 1e-4f);

  float value = 0.0f;
  EXPECT_TRUE(mixer.SetFloat("SFX_Volume", -200.0f));  // clamped to silence
  EXPECT_TRUE(mixer.GetFloat("SFX_Volume", value));
  EXPECT_EQ(value, kMinVolumeDb);
  EXPECT_EQ(sfx->EffectiveGain(), 0.0f);
  EXPECT_TRUE(mixer.ClearFloat("SFX_Volume"));
  EXPECT_TRUE(mixer.GetFloat("SFX_Volume", value));
  EXPECT_EQ(value, -3.0f);

  // A marker value: a failed GetFloat must leave the caller's variable untouched.
  value = 42.0f;
  EXPECT_FALSE(mixer.SetFloat("Voice_Volume", 0.0f));
  EXPECT_FALSE(mixer.GetFloat("Voice_Volume", value));
  EXPECT_EQ(value, 42.0f);
  EXPECT_FALSE(mixer.SetFloat("SFX_Volume", std::nanf("")));
}

TEST(AudioMixer, DecibelsToGain) {
  EXPECT_EQ(DecibelsToGain(0.0f), 1.0f);
  EXPECT_NEAR(DecibelsToGain(-6.0f), 0.5f, 0.002f);
  EXPECT_NEAR(DecibelsToGain(20.0f), 10.0f, 1e-4f);
  // Gain stops at 10, the value for 20 dB, so 40 dB gives no more.
  EXPECT_NEAR(DecibelsToGain(40.0f), 10.0f, 1e-4f);
  // The floor is exact silence, where the plain formula would still give 0.0001. NaN is treated as
  // silence too.
  EXPECT_EQ(DecibelsToGain(-80.0f), 0.0f);
  EXPECT_EQ(DecibelsToGain(std::nanf("")), 0.0f);
}

// Points Resources at a temporary assets folder for each test and captures the log, where load
// errors are reported.
class MixerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(folder_ / "assets");
    RegisterAudioResources();
  }
  void TearDown() override {
    // Unloads while the test's root is still set, then returns the static root to its default for
    // later tests.
    Resources::UnloadAll();
    Resources::SetRoot({});
  }
  testing::TempFolder folder_;
  LogCapture log_;
};

TEST_F(MixerFiles, MalformedMixersAreErrorsNamingThePathAndTheEntry) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Entries are counted from 0 in the messages. A parent must be listed before its children, and a
  // group takes at most one parameter.
  const Case cases[] = {
      {R"({"type": "AudioMixer"})", "\"groups\" is missing"},
      {R"({"type": "AudioMixer", "groups": []})", "\"groups\" is missing"},
      {R"({"type": "AudioMixer", "groups": [{"name": "Master"}]})", "group 0 is not an object"},
      {R"({"type": "AudioMixer", "groups": [{"path": "Master", "volume": "loud"}]})",
       "group 0: \"volume\" is not a number"},
      {R"({"type": "AudioMixer", "groups": [{"path": "Master/SFX"}]})",
       "group 0: group [Master/SFX] comes before its parent [Master]"},
      {R"({"type": "AudioMixer", "groups": [{"path": "Master"}, {"path": "Master"}]})",
       "group 1: group [Master] is listed twice"},
      {R"({"type": "AudioMixer", "groups": [{"path": "Master//SFX"}]})", "empty segment"},
      {R"({"type": "AudioMixer", "groups": [{"path": "Master"}], "exposed": {}})",
       "\"exposed\" is not an array"},
      {R"({"type": "AudioMixer", "groups": [{"path": "Master"}],
           "exposed": [{"name": "V", "group": "Master/SFX"}]})",
       "exposed parameter 0: parameter [V] names no group [Master/SFX]"},
      {R"({"type": "AudioMixer", "groups": [{"path": "Master"}],
           "exposed": [{"name": "V", "group": "Master"}, {"name": "W", "group": "Master"}]})",
       "group [Master] is already driven by [V]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The cases share one file name, so loaded assets and old log lines are cleared first;
    // otherwise an earlier case could answer for this one.
    Resources::UnloadAll();
    log_.Clear();
    ASSERT_TRUE(WriteFileAtomically(folder_ / "assets/mixer.json", c.json));
    EXPECT_FALSE(Resources::Load<AudioMixer>("mixer"));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "AudioMixer [mixer]: "));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.message));
  }
}

}  // namespace
}  // namespace platform
