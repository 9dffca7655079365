// The audio mixer: a tree of groups that sources route into, with volumes in decibels, and named
// exposed parameters that drive group volumes at run time.
//
// A group's gain is the product of its own volume and every ancestor's (so "Master" scales
// "Master/SFX"). Volumes are clamped to kMinVolumeDb..kMaxVolumeDb; kMinVolumeDb is silence.
// Changes reach sounds that are playing at the audio engine's next step (its per-frame update, or
// the next play).
//
// Data asset "AudioMixer" (audio_resources.h registers it), for example assets/AudioMixer.json:
//   {"type": "AudioMixer",
//    "groups": [{"path": "Master"}, {"path": "Master/SFX", "volume": -3}],
//    "exposed": [{"name": "SFX_Volume", "group": "Master/SFX"}]}
// Groups are listed parents first; "volume" (dB) defaults to 0. Each exposed parameter drives
// the volume of one group; its default is that group's listed volume. A malformed file is an
// error naming the resource path and the entry, and gives no mixer.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/resources/data_asset.h"

namespace platform {

inline constexpr float kMinVolumeDb = -80.0f;
inline constexpr float kMaxVolumeDb = 20.0f;

// Linear gain of `decibels`: 0 at or below kMinVolumeDb, 1 at 0 dB, about 0.5 at -6 dB.
float DecibelsToGain(float decibels);

class AudioMixerGroup : public Object {
 public:
  AudioMixerGroup(std::string path, AudioMixerGroup* parent, float volumeDb);

  // The full path ("Master/SFX"); Name() is its last segment ("SFX").
  const std::string& Path() const { return path_; }
  AudioMixerGroup* Parent() const { return parent_; }
  float VolumeDb() const { return volumeDb_; }
  void SetVolumeDb(float decibels);
  // The linear gain of this group and its ancestors together.
  float EffectiveGain() const;

 private:
  std::string path_;
  AudioMixerGroup* parent_;  // owned by the same mixer, which outlives this group
  float volumeDb_;
};

class AudioMixer : public DataAsset {
 public:
  explicit AudioMixer(std::string name = {});

  static std::unique_ptr<AudioMixer> FromJson(const nlohmann::json& json,
                                              std::string_view resourcePath);

  // Building in code. AddGroup refuses (null, with an error) an empty or duplicate path, empty
  // segments, and a path whose parent is not a group yet. ExposeParameter refuses an unknown
  // group, a taken name, and a group already driven by another parameter.
  AudioMixerGroup* AddGroup(std::string_view path, float volumeDb = 0.0f);
  bool ExposeParameter(std::string_view name, std::string_view groupPath);

  // Every group whose path contains `subPath`, in the order they were added ("SFX" finds
  // "Master/SFX"; "" finds all).
  std::vector<Handle<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
  // The group with exactly `path`, or null.
  AudioMixerGroup* FindGroup(std::string_view path) const;

  // Exposed parameters, in decibels. Unknown names (and a NaN value) return false and change
  // nothing; values beyond kMinVolumeDb..kMaxVolumeDb are clamped.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Back to the parameter's default.
  bool ClearFloat(std::string_view name);

  const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups_; }

 private:
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
    float defaultDb;
  };
  const Parameter* FindParameter(std::string_view name) const;
  // The problem with the request, or "" once done.
  std::string TryAddGroup(std::string_view path, float volumeDb);
  std::string TryExposeParameter(std::string_view name, std::string_view groupPath);

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

}  // namespace platform
