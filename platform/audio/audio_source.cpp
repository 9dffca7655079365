/*
 * Keeps one component's playback settings and passes them to the current audio engine, which holds
 * the voices and is told of this source by its id. Setters store the new value and then push the
 * whole AudioSourceState; a start hands over the same state together with the clip. The engine is
 * looked up afresh on each call, so settings made while there is none are kept and travel with the
 * next start.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_engine.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::string ObjectName(const AudioSource& source) {
  return source.GetGameObject() ? source.GetGameObject()->Name() : source.Name();
}

}  // namespace

AudioSource::AudioSource() : sourceId_(AudioEngine::NewSourceId()) {}

// The pause and the main voice are left at their defaults. The fresh id keeps the copy's pushes
// and stops away from the original's voices.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      group_(other.group_),
      volume_(other.volume_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      sourceId_(AudioEngine::NewSourceId()) {}

AudioSource::~AudioSource() {
  // A source that never woke gets no OnDisable; its voices must not outlive it.
  if (AudioEngine* engine = AudioEngine::Current()) engine->StopSource(sourceId_);
}

AudioSourceState AudioSource::State() const {
  return AudioSourceState{volume_, mute_, paused_, loop_, group_};
}

void AudioSource::PushState() {
  if (AudioEngine* engine = AudioEngine::Current()) engine->UpdateSource(sourceId_, State());
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  PushState();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  PushState();
}

void AudioSource::SetVolume(float volume) {
  // NaN becomes 0: a broken volume silences rather than poisoning the mix.
  volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
  PushState();
}

void AudioSource::SetOutputAudioMixerGroup(Handle<AudioMixerGroup> group) {
  group_ = std::move(group);
  PushState();
}

AudioEngine* AudioSource::EngineFor(const char* operation) {
  const GameObject* object = GetGameObject();
  if (!Enabled() || object == nullptr || !object->ActiveInHierarchy()) {
    Log::Warning(Format("AudioSource->{0}: [{1}] is disabled or inactive; nothing plays", operation,
                        ObjectName(*this)));
    return nullptr;
  }
  AudioEngine* engine = AudioEngine::Current();
  if (engine == nullptr) {
    // Shared by all sources and operations, so a run without audio logs this once, while the
    // refusal above is logged at each attempt.
    static bool warned = false;
    if (!warned) {
      Log::Warning(Format("AudioSource->{0}: no audio engine; nothing plays", operation));
      warned = true;
    }
  }
  return engine;
}

void AudioSource::Play() {
  AudioEngine* engine = EngineFor("Play");
  if (engine == nullptr) return;
  // The old voice ends before the clip is checked, so Play on a source without a clip still cuts
  // off its main voice.
  engine->StopVoice(mainVoice_);
  mainVoice_ = 0;
  // Cleared before StartVoice so that State() below does not start the new voice paused; the push
  // also releases one-shots held by the pause.
  if (paused_) {
    paused_ = false;
    PushState();
  }
  if (!clip_) {
    Log::Warning(Format("AudioSource->Play: [{0}] has no clip", ObjectName(*this)));
    return;
  }
  mainVoice_ = engine->StartVoice(sourceId_, State(), *clip_, 1.0f, true);
}

void AudioSource::PlayOneShot(const Handle<AudioClip>& clip, float volumeScale) {
  AudioEngine* engine = EngineFor("PlayOneShot");
  if (engine == nullptr) return;
  if (!clip) {
    Log::Warning(Format("AudioSource->PlayOneShot: [{0}] was given no clip", ObjectName(*this)));
    return;
  }
  engine->StartVoice(sourceId_, State(), *clip, volumeScale, false);
}

void AudioSource::Pause() {
  paused_ = true;
  PushState();
}

void AudioSource::UnPause() {
  paused_ = false;
  PushState();
}

void AudioSource::Stop() {
  // Nothing is pushed here: the cleared pause reaches the engine with the state that the next
  // start passes.
  paused_ = false;
  mainVoice_ = 0;
  if (AudioEngine* engine = AudioEngine::Current()) engine->StopSource(sourceId_);
}

bool AudioSource::IsPlaying() const {
  const AudioEngine* engine = AudioEngine::Current();
  return !paused_ && engine != nullptr && engine->HasLiveVoices(sourceId_);
}

void AudioSource::OnEnable() {
  // Testing the clip here keeps a source without one from logging Play's warning each time it is
  // enabled.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace platform
