// AudioSource: a component that plays clips through the current audio engine (audio_engine.h).
//
// A source has one main voice (Play: the source's clip, looping if Loop()) and any number of
// one-shots (PlayOneShot: overlapping voices of any clip, never looping). Settings (volume,
// mute, output group, loop) apply at once to the voices already playing; mute silences without
// stopping. Pause and UnPause hold and resume every voice of the source, keeping positions; Stop
// ends them all. IsPlaying is true from the moment Play or PlayOneShot returns until every voice
// has ended (seen at the audio engine's next step after the sound ran out) and false while
// paused. All calls are main-thread calls.
//
// With no clip, Play and PlayOneShot play nothing (a warning names the source's object). While
// the component is disabled or its object inactive, plays are refused with a warning; disabling
// stops the source. With no audio engine alive nothing plays and IsPlaying is false.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/behaviour.h"

namespace platform {

class AudioEngine;
struct AudioSourceState;

class AudioSource : public Behaviour {
 public:
  AudioSource();
  // A copy takes the settings and clip, not the voices.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // The clip Play plays; changing it leaves the voices already playing alone.
  const Handle<AudioClip>& Clip() const { return clip_; }
  void SetClip(Handle<AudioClip> clip) { clip_ = std::move(clip); }
  // Applies to the main voice, also while it plays (turning it off lets the current pass end).
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  // 0..1, clamped.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // The mixer group the source plays into; none plays straight to the output.
  const Handle<AudioMixerGroup>& OutputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(Handle<AudioMixerGroup> group);
  // Whether the source plays its clip each time it becomes enabled (default true).
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // Restarts the main voice with the clip from its beginning; clears a pause. One-shots carry on.
  void Play();
  // Adds a voice of `clip` at `volumeScale` (>= 0) times the source's volume. On a paused source
  // it starts paused.
  void PlayOneShot(const Handle<AudioClip>& clip, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSourceState State() const;
  void PushState();
  // The engine to play on, or null after a warning naming `operation`.
  AudioEngine* EngineFor(const char* operation);

  Handle<AudioClip> clip_;
  Handle<AudioMixerGroup> group_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool paused_ = false;
  uint32_t sourceId_;
  uint64_t mainVoice_ = 0;
};

}  // namespace platform
