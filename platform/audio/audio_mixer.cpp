/*
 * Keeps a tree of volume groups and the named parameters that set their decibels, and turns a
 * group's position in the tree into one linear gain. Groups and parameters enter through
 * TryAddGroup and TryExposeParameter, which return a problem text; AddGroup and ExposeParameter
 * log it, while FromJson adds the entry's index and gives up on the whole mixer. Groups must exist
 * before their children and before the parameters that drive them. Parameters hold no current
 * value of their own: they read and write the group's volume.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {
namespace {

float ClampDb(float decibels) {
  return std::clamp(decibels, kMinVolumeDb, kMaxVolumeDb);
}

// "Master/SFX" gives "SFX"; a path without a slash is returned whole.
std::string_view LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// 20 dB is a factor of ten: -20 dB gives 0.1 and 20 dB gives 10. At exactly kMinVolumeDb the
// result is 0, not the formula's 0.0001, so the bottom of the range is true silence.
float DecibelsToGain(float decibels) {
  if (!(decibels > kMinVolumeDb)) return 0.0f;  // also NaN
  return std::pow(10.0f, std::min(decibels, kMaxVolumeDb) / 20.0f);
}

// The base class is initialized first and copies the last segment, so path is still intact there
// and can be moved into path_ afterwards.
AudioMixerGroup::AudioMixerGroup(std::string path, AudioMixerGroup* parent, float volumeDb)
    : Object(std::string(LastSegment(path))),
      path_(std::move(path)),
      parent_(parent),
      volumeDb_(ClampDb(volumeDb)) {}

void AudioMixerGroup::SetVolumeDb(float decibels) {
  volumeDb_ = ClampDb(decibels);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) {
    gain *= DecibelsToGain(g->volumeDb_);
  }
  return gain;
}

AudioMixer::AudioMixer(std::string name) : DataAsset(std::move(name)) {}

// All checks come before the push_back, so a refused group leaves the mixer as it was.
std::string AudioMixer::TryAddGroup(std::string_view path, float volumeDb) {
  if (path.empty()) return "empty group path";
  if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos) {
    return Format("group path [{0}] has an empty segment", path);
  }
  if (FindGroup(path) != nullptr) return Format("group [{0}] is listed twice", path);
  if (!std::isfinite(volumeDb)) return Format("group [{0}] has a volume that is not finite", path);
  AudioMixerGroup* parent = nullptr;
  if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) {
    // The parent has to be in the list already, so parent links point to earlier groups and cannot
    // form a cycle. Groups are held by unique_ptr, which keeps these pointers valid when the
    // vector grows.
    parent = FindGroup(path.substr(0, slash));
    if (parent == nullptr) {
      return Format("group [{0}] comes before its parent [{1}]", path, path.substr(0, slash));
    }
  }
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::string(path), parent, volumeDb));
  return {};
}

std::string AudioMixer::TryExposeParameter(std::string_view name, std::string_view groupPath) {
  if (name.empty()) return "empty parameter name";
  if (FindParameter(name) != nullptr) return Format("parameter [{0}] is listed twice", name);
  AudioMixerGroup* group = FindGroup(groupPath);
  if (group == nullptr) return Format("parameter [{0}] names no group [{1}]", name, groupPath);
  // One parameter per group, so two names cannot overwrite each other's volume.
  for (const Parameter& p : parameters_) {
    if (p.group == group) {
      return Format("parameter [{0}]: group [{1}] is already driven by [{2}]", name, groupPath,
                    p.name);
    }
  }
  // The default is the group's volume at this moment: exposing a group after setting it to -10 dB
  // makes ClearFloat return it to -10.
  parameters_.push_back(Parameter{std::string(name), group, group->VolumeDb()});
  return {};
}

AudioMixerGroup* AudioMixer::AddGroup(std::string_view path, float volumeDb) {
  if (std::string problem = TryAddGroup(path, volumeDb); !problem.empty()) {
    Log::Error(Format("AudioMixer->AddGroup: [{0}] {1}", Name(), problem));
    return nullptr;
  }
  return groups_.back().get();
}

bool AudioMixer::ExposeParameter(std::string_view name, std::string_view groupPath) {
  if (std::string problem = TryExposeParameter(name, groupPath); !problem.empty()) {
    Log::Error(Format("AudioMixer->ExposeParameter: [{0}] {1}", Name(), problem));
    return false;
  }
  return true;
}

std::unique_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json,
                                                 std::string_view resourcePath) {
  // Returns a nullptr that converts to the empty unique_ptr FromJson gives back; a partly built
  // mixer is destroyed on the way out.
  auto fail = [&](const std::string& problem) {
    Log::Error(Format("AudioMixer [{0}]: {1}", resourcePath, problem));
    return nullptr;
  };
  const auto groups = json.find("groups");
  if (groups == json.end() || !groups->is_array() || groups->empty()) {
    return fail("\"groups\" is missing or not a non-empty array");
  }
  auto mixer = std::make_unique<AudioMixer>();
  for (size_t i = 0; i < groups->size(); ++i) {
    const nlohmann::json& entry = (*groups)[i];
    // For an entry that is not an object, end() stands in for "not found", and the check below
    // rejects it before path is dereferenced.
    const auto path = entry.is_object() ? entry.find("path") : entry.end();
    if (!entry.is_object() || path == entry.end() || !path->is_string()) {
      return fail(Format("group {0} is not an object with a string \"path\"", i));
    }
    float volume = 0.0f;
    if (const auto v = entry.find("volume"); v != entry.end()) {
      if (!v->is_number()) return fail(Format("group {0}: \"volume\" is not a number", i));
      volume = v->get<float>();
    }
    if (std::string problem = mixer->TryAddGroup(path->get<std::string>(), volume);
        !problem.empty()) {
      return fail(Format("group {0}: {1}", i, problem));
    }
  }
  // This section is optional. It is read after all groups are in, so a parameter may name any of
  // them.
  if (const auto exposed = json.find("exposed"); exposed != json.end()) {
    if (!exposed->is_array()) return fail("\"exposed\" is not an array");
    for (size_t i = 0; i < exposed->size(); ++i) {
      const nlohmann::json& entry = (*exposed)[i];
      const auto name = entry.is_object() ? entry.find("name") : entry.end();
      const auto group = entry.is_object() ? entry.find("group") : entry.end();
      if (!entry.is_object() || name == entry.end() || !name->is_string() || group == entry.end() ||
          !group->is_string()) {
        return fail(
            Format("exposed parameter {0} is not an object with string \"name\" and "
                   "\"group\"",
                   i));
      }
      if (std::string problem =
              mixer->TryExposeParameter(name->get<std::string>(), group->get<std::string>());
          !problem.empty()) {
        return fail(Format("exposed parameter {0}: {1}", i, problem));
      }
    }
  }
  return mixer;
}

std::vector<Handle<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view subPath) const {
  std::vector<Handle<AudioMixerGroup>> found;
  for (const auto& group : groups_) {
    // A plain, case-sensitive substring test that ignores segment borders: "FX" also finds
    // "Master/SFX", and "Master" finds its descendants too.
    if (group->Path().find(subPath) != std::string::npos) found.emplace_back(group.get());
  }
  return found;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view path) const {
  for (const auto& group : groups_) {
    if (group->Path() == path) return group.get();
  }
  return nullptr;
}

// The pointer leads into parameters_, so it must not be kept across an ExposeParameter call, which
// may move the elements.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const Parameter* p = FindParameter(name);
  if (p == nullptr || std::isnan(value)) return false;
  // Clamped on the way in: setting 30 makes GetFloat report 20.
  p->group->SetVolumeDb(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const Parameter* p = FindParameter(name);
  if (p == nullptr) return false;
  // Read from the group, so it also reflects direct SetVolumeDb calls. For an unknown name, value
  // is left untouched.
  value = p->group->VolumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const Parameter* p = FindParameter(name);
  if (p == nullptr) return false;
  p->group->SetVolumeDb(p->defaultDb);
  return true;
}

}  // namespace platform
