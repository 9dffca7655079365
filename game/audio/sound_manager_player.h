// Plays named sound clips on two layers (music and effects) through a pool of audio sources per
// layer, each layer routed to its own group of the mixer at "AudioMixer", whose exposed
// parameters "BGM_Volume" and "SFX_Volume" give per-layer volume in decibels.
//
// A process-wide singleton (SoundManagerPlayer::Instance()), made on first request on its own
// object that survives scene loads. Clips are loaded by resource path at every play.
//
// The pool: a record is free when its source is not playing and nothing has paused it. A play
// takes the first free record of the layer; with none free it adds a record, on a source that is
// playing the requested clip now as one-shots if there is one (the new one-shot then overlaps
// there), else on a new source. A source that loops, or that has moved on to another clip since,
// is never joined: the join would cut its sound off. Records and sources are never removed.
// Returned records are owned by the manager and stay valid as long as it lives.
//
// Failures: a clip path that names no asset leaves the source without a clip and plays nothing
// (the resource system reports the path); a missing mixer or group is reported and the source
// plays straight to the output.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/sound_manager_clip.h"
#include "game/audio/sound_type.h"
#include "game/common/mono_singleton.h"
#include "platform/audio/audio_mixer.h"

namespace game {

class SoundManagerPlayer : public MonoSingleton<SoundManagerPlayer> {
 public:
  SoundManagerPlayer() = default;
  // A copy starts with empty pools: sources belong to the object they were added to.
  SoundManagerPlayer(const SoundManagerPlayer& other);
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // Both layers are present from creation; the lists only grow.
  std::map<SoundType, std::vector<std::unique_ptr<SoundManagerClip>>> _layers;
  platform::Handle<platform::AudioMixer> masterMixer;

  // Plays the clip at `clipName`: started as the source's looping clip when `isLooping`, else
  // as a one-shot. Returns the record used (never null).
  SoundManagerClip* PlaySound(std::string_view clipName, SoundType layer, bool isLooping);
  SoundManagerClip* FindFreeAudioSource(SoundType layer, std::string_view clipName);
  void StopAllSoundsOnLayer(SoundType layer);
  bool IsPlaying(std::string_view clipName, SoundType layer) const;
  // Stops the playing effect sources that last played `clipName`, with every one-shot on them.
  void StopSFX(std::string_view clipName);
  void StopLoopSFX();
  // Seconds; 0 when no record of the layer carries the clip.
  float GetClipLength(std::string_view clipName, SoundType layer) const;
  // `pVolume` in the mixer parameter's unit (decibels).
  void SetLayerVolume(SoundType layer, float pVolume);
  platform::Handle<platform::AudioMixerGroup> GetAudioGroup(SoundType layer);

 protected:
  void Awake() override;

 private:
  std::vector<std::unique_ptr<SoundManagerClip>>& Layer(SoundType layer);
  const std::vector<std::unique_ptr<SoundManagerClip>>* FindLayer(SoundType layer) const;
};

}  // namespace game
