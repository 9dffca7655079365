/*
 * Mixes playing clips into stereo float buffers, with a main-thread side and a mixing side that
 * trade data through two lists guarded by handoff_. Starting a voice adds it to live_ and queues a
 * command; stopping removes it and queues another. MixNow applies the queue in order, sums the
 * voices and hands finished ones back, and Update drains those, so a voice that ran out stays in
 * live_ until the next Update. Group gains travel through the same queue, sent when they change.
 * In Silent mode Update drives MixNow itself; otherwise the device callback or Mix does.
 */
#include "platform/audio/audio_engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <string_view>

#include "platform/audio/audio_format.h"
#include "platform/audio/audio_resources.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"

namespace platform {
namespace {

AudioEngine* currentAudio = nullptr;
// Ids start at 1, which leaves 0 free as StartVoice's "refused" result; IsVoiceLive answers false
// for it.
std::atomic<uint32_t> nextSourceId{1};
std::atomic<uint64_t> nextVoiceId{1};

constexpr int kSilentChunkFrames = 1024;

}  // namespace

AudioEngine::AudioEngine(AudioSettings settings)
    : output_(settings.output), previous_(currentAudio) {
  RegisterAudioResources();
  // Slot 0, used by voices without a group, keeps this 1: SetGroupGain commands carry slots from 1
  // up, and a zeroed entry would mute those voices.
  groupGains_.fill(1.0f);
  // Capacity up front, so the audio thread does not allocate in steady state.
  pending_.reserve(256);
  inbox_.reserve(256);
  voices_.reserve(kMaxVoices);
  endedLocal_.reserve(kMaxVoices * 2);
  endedShared_.reserve(kMaxVoices * 2);
  drained_.reserve(kMaxVoices * 2);
  // Opened after the gains and reserves above, because the callback may start mixing on its own
  // thread before this call returns.
  if (output_ == AudioOutput::Device) OpenDevice(std::max(settings.deviceBufferFrames, 64));
  currentAudio = this;
  if (Engine* engine = Engine::Current()) {
    engine_ = engine;
    hookId_ = engine->AddPhaseHook(FramePhase::Input,
                                   [this] { Update(engine_->Clock().unscaledDeltaTime); });
  }
}

AudioEngine::~AudioEngine() {
  // Closing waits for a running callback, so nothing mixes from here on.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The engine is still ours to touch only while it is current (it was destroyed otherwise).
  if (engine_ != nullptr && Engine::Current() == engine_) engine_->RemovePhaseHook(hookId_);
  if (currentAudio == this) currentAudio = previous_;
}

AudioEngine* AudioEngine::Current() {
  return currentAudio;
}

uint32_t AudioEngine::NewSourceId() {
  return nextSourceId++;
}

// Each failure path undoes what was set up so far and switches output_ to Silent, so Update takes
// over the mixing and the destructor has no subsystem left to quit.
void AudioEngine::OpenDevice(int bufferFrames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(Format("AudioEngine: no audio driver ({0}); running silent", SDL_GetError()));
    output_ = AudioOutput::Silent;
    return;
  }
  audioSubsystem_ = true;
  // SDL's dummy driver consumes sound on a wall-clock thread; running on the frame clock
  // instead keeps a headless run reproducible.
  if (const char* driver = SDL_GetCurrentAudioDriver();
      driver != nullptr && std::string_view(driver) == "dummy") {
    Log::Info("AudioEngine: the dummy audio driver has no device; running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
    output_ = AudioOutput::Silent;
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kMixSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  // Together with the constructor's minimum, the request stays within 64..8192 frames, which fits
  // Uint16.
  want.samples = static_cast<Uint16>(std::min(bufferFrames, 8192));
  want.callback = &AudioEngine::DeviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(Format("AudioEngine: no audio device ({0}); running silent", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
    output_ = AudioOutput::Silent;
    return;
  }
  // SDL opens devices paused; the callback is not run until this call.
  SDL_PauseAudioDevice(device_, 0);
}

void AudioEngine::DeviceCallback(void* self, Uint8* stream, int length) {
  // SDL gives the length in bytes, and a stereo float frame takes 8: 8192 bytes are 1024 frames.
  const int frames = length / static_cast<int>(sizeof(float) * kMixChannels);
  static_cast<AudioEngine*>(self)->MixNow(reinterpret_cast<float*>(stream), frames);
}

void AudioEngine::SetDevicePaused(bool paused) {
  // Commands sent while the device is paused collect in pending_ and are applied in order by the
  // first mix after it restarts.
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioEngine::Mix(float* out, int frames) {
  assert(device_ == 0 && "AudioEngine::Mix: the device thread is the only consumer");
  MixNow(out, frames);
}

// ---- Audio thread ----

void AudioEngine::ApplyCommand(Command& command) {
  Voice& v = command.voice;
  switch (command.kind) {
    case Command::Kind::Start:
      // The main thread caps live voices at kMaxVoices and the queue keeps its order, so the
      // capacity reserved up front always suffices.
      voices_.push_back(std::move(v));
      break;
    case Command::Kind::StopVoice:
      // Walks backwards because Retire erases: only elements already visited shift down, so none
      // is skipped.
      for (size_t i = voices_.size(); i-- > 0;) {
        if (voices_[i].id == v.id) Retire(i);
      }
      break;
    case Command::Kind::StopSource:
      for (size_t i = voices_.size(); i-- > 0;) {
        if (voices_[i].sourceId == v.sourceId) Retire(i);
      }
      break;
    case Command::Kind::SetSource:
      for (Voice& voice : voices_) {
        if (voice.sourceId != v.sourceId) continue;
        voice.gain = v.gain;
        voice.slot = v.slot;
        voice.paused = v.paused;
        // One-shots start with loop off and must stay that way, or a source set to loop would
        // repeat them without end.
        if (voice.isMain) voice.loop = v.loop;
      }
      break;
    case Command::Kind::SetGroupGain:
      groupGains_[static_cast<size_t>(v.slot)] = v.gain;
      break;
  }
}

void AudioEngine::Retire(size_t index) {
  // Moved out rather than destroyed, so the clip reference survives until the main thread drops
  // it.
  endedLocal_.push_back(std::move(voices_[index]));
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioEngine::MixNow(float* out, int frames) {
  // inbox_ is empty on entry, so the swap leaves pending_ empty with capacity to reuse. If the
  // lock is busy, the loop below has nothing to do and the commands wait in pending_.
  if (handoff_.try_lock()) {
    std::swap(pending_, inbox_);
    handoff_.unlock();
  }
  for (Command& command : inbox_) ApplyCommand(command);
  inbox_.clear();

  const size_t count = static_cast<size_t>(std::max(frames, 0));
  std::fill(out, out + count * kMixChannels, 0.0f);
  for (size_t i = voices_.size(); i-- > 0;) {
    Voice& v = voices_[i];
    if (v.paused) continue;
    const std::vector<float>& samples = v.clip->samples;
    const size_t clipFrames = v.clip->Frames();
    // Gains are read once per buffer, so a change takes effect at a buffer boundary. A gain of 0
    // still advances the voice, unlike a pause, which holds its place.
    const float gain = v.gain * v.volumeScale * groupGains_[static_cast<size_t>(v.slot)];
    size_t written = 0;
    // Each pass copies up to the end of the buffer or of the clip, whichever is nearer. A looping
    // 300-frame clip at frame 200 fills a 512-frame buffer in runs of 100, 300 and 112, and stops
    // at frame 112.
    while (written < count && v.frame < clipFrames) {
      const size_t run = std::min(count - written, clipFrames - v.frame);
      const float* from = samples.data() + v.frame * kMixChannels;
      float* to = out + written * kMixChannels;
      for (size_t s = 0; s < run * kMixChannels; ++s) to[s] += from[s] * gain;
      written += run;
      v.frame += run;
      if (v.frame >= clipFrames && v.loop) v.frame = 0;
    }
    // A looping voice was rewound above, so it gets here only when its clip has no frames; that
    // also keeps the loop from spinning on an empty clip.
    if (v.frame >= clipFrames) Retire(i);
  }
  // Clamped after all voices are summed: two samples at 0.8 add up to 1.6 and come out as 1.
  for (size_t s = 0; s < count * kMixChannels; ++s) out[s] = std::clamp(out[s], -1.0f, 1.0f);

  // With the lock busy, the ended voices stay in endedLocal_ and are offered again after the next
  // mix.
  if (!endedLocal_.empty() && handoff_.try_lock()) {
    if (endedShared_.empty()) {
      std::swap(endedLocal_, endedShared_);
    } else {
      // The main thread has not drained the last batch yet; both lists have room reserved.
      for (Voice& v : endedLocal_) endedShared_.push_back(std::move(v));
      endedLocal_.clear();
    }
    handoff_.unlock();
  }
}

// ---- Main thread ----

void AudioEngine::Send(Command command) {
  std::lock_guard<std::mutex> lock(handoff_);
  pending_.push_back(std::move(command));
}

// Returns the gain slot for a group, taking one on first use. Slots are index + 1, so they run
// from 1 to kMaxGroups and fit groupGains_, which has one more entry for slot 0.
int AudioEngine::ResolveSlot(const Handle<AudioMixerGroup>& group) {
  if (!group) return 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].group.Identity() == group.Identity()) return static_cast<int>(i) + 1;
  }
  // Reuse the slot of a group that is gone; its gain is set before any voice uses it again.
  size_t index = slots_.size();
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].group) {
      index = i;
      break;
    }
  }
  if (index == static_cast<size_t>(kMaxGroups)) {
    Log::Error(Format("AudioEngine: more than {0} mixer groups in use; [{1}] plays ungrouped",
                      kMaxGroups, group->Path()));
    return 0;
  }
  if (index == slots_.size()) slots_.emplace_back();
  slots_[index].group = group;
  const int slot = static_cast<int>(index) + 1;
  // Remembered so that SyncGroupGains does not send the same gain again.
  slots_[index].pushedGain = group->EffectiveGain();
  Command command{Command::Kind::SetGroupGain, {}};
  command.voice.slot = slot;
  command.voice.gain = slots_[index].pushedGain;
  Send(std::move(command));
  return slot;
}

void AudioEngine::SyncGroupGains() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    GroupSlot& slot = slots_[i];
    // A slot whose group is gone goes back to gain 1.
    const float gain = slot.group ? slot.group->EffectiveGain() : 1.0f;
    if (gain == slot.pushedGain) continue;
    slot.pushedGain = gain;
    Command command{Command::Kind::SetGroupGain, {}};
    command.voice.slot = static_cast<int>(i) + 1;
    command.voice.gain = gain;
    Send(std::move(command));
  }
}

// ResolveSlot may queue a SetGroupGain here, before the caller queues the command that uses the
// slot. Since the queue keeps its order, the mix knows a new group's gain before a voice plays
// through it.
AudioEngine::Voice AudioEngine::VoiceSettings(uint32_t sourceId, const AudioSourceState& state) {
  Voice v;
  v.sourceId = sourceId;
  // Mute travels as gain 0, so a muted voice keeps moving through its clip.
  v.gain = state.mute ? 0.0f : std::clamp(state.volume, 0.0f, 1.0f);
  v.slot = ResolveSlot(state.group);
  v.paused = state.paused;
  v.loop = state.loop;
  return v;
}

uint64_t AudioEngine::StartVoice(uint32_t sourceId, const AudioSourceState& state,
                                 const AudioClip& clip, float volumeScale, bool isMain) {
  // Counts voices that have ended in the mix but are not drained yet, so room appears only after
  // an Update or a stop.
  if (live_.size() >= static_cast<size_t>(kMaxVoices)) {
    if (!warnedFull_) {
      Log::Warning(Format("AudioEngine: {0} voices already playing; [{1}] is not played",
                          kMaxVoices, clip.Name()));
      warnedFull_ = true;
    }
    return 0;
  }
  // Cleared on each success, so a run of refusals logs one warning and a later run logs another.
  warnedFull_ = false;
  // Queued ahead of the start, so the new voice's first buffer already has current mixer volumes.
  SyncGroupGains();
  Command command{Command::Kind::Start, VoiceSettings(sourceId, state)};
  command.voice.id = nextVoiceId++;
  command.voice.clip = clip.Data();
  command.voice.volumeScale = std::max(volumeScale, 0.0f);
  command.voice.isMain = isMain;
  command.voice.loop = isMain && state.loop;
  const uint64_t id = command.voice.id;
  live_.push_back(LiveVoice{id, sourceId});
  Send(std::move(command));
  return id;
}

void AudioEngine::StopVoice(uint64_t voiceId) {
  const size_t before = live_.size();
  // Dropped from live_ at once, so the voice reads as stopped when this returns, though the mix
  // may sound it until it takes the command. An id that is unknown or already ended sends nothing.
  std::erase_if(live_, [voiceId](const LiveVoice& v) { return v.id == voiceId; });
  if (live_.size() == before) return;
  Command command{Command::Kind::StopVoice, {}};
  command.voice.id = voiceId;
  Send(std::move(command));
}

void AudioEngine::StopSource(uint32_t sourceId) {
  const size_t before = live_.size();
  std::erase_if(live_, [sourceId](const LiveVoice& v) { return v.sourceId == sourceId; });
  if (live_.size() == before) return;
  Command command{Command::Kind::StopSource, {}};
  command.voice.sourceId = sourceId;
  Send(std::move(command));
}

void AudioEngine::UpdateSource(uint32_t sourceId, const AudioSourceState& state) {
  if (!HasLiveVoices(sourceId)) return;
  Send(Command{Command::Kind::SetSource, VoiceSettings(sourceId, state)});
}

bool AudioEngine::IsVoiceLive(uint64_t voiceId) const {
  return voiceId != 0 && std::any_of(live_.begin(), live_.end(),
                                     [voiceId](const LiveVoice& v) { return v.id == voiceId; });
}

bool AudioEngine::HasLiveVoices(uint32_t sourceId) const {
  return std::any_of(live_.begin(), live_.end(),
                     [sourceId](const LiveVoice& v) { return v.sourceId == sourceId; });
}

void AudioEngine::DrainEnded() {
  {
    std::lock_guard<std::mutex> lock(handoff_);
    // drained_ was left empty by the previous call, so the swap gives the audio side an empty list
    // and the lock is not held while live_ is searched.
    std::swap(endedShared_, drained_);
  }
  for (const Voice& v : drained_) {
    const uint64_t id = v.id;
    // Finds nothing for a voice that StopVoice or StopSource already removed.
    std::erase_if(live_, [id](const LiveVoice& l) { return l.id == id; });
  }
  // Clip references are released here, on the main thread.
  drained_.clear();
}

void AudioEngine::Update(float unscaledSeconds) {
  // Runs before the silent mix, so that this frame's sound uses the new gains.
  SyncGroupGains();
  if (output_ == AudioOutput::Silent && unscaledSeconds > 0.0f) {
    silentFrames_ += static_cast<double>(unscaledSeconds) * kMixSampleRate;
    scratch_.resize(static_cast<size_t>(kSilentChunkFrames) * kMixChannels);
    // Whole frames are mixed in chunks and the fraction carries over to the next call, so no time
    // is lost. 0.03125 s is 1500 frames: one chunk of 1024, then one of 476.
    while (silentFrames_ >= 1.0) {
      const int frames = static_cast<int>(std::min(silentFrames_, double{kSilentChunkFrames}));
      MixNow(scratch_.data(), frames);
      silentFrames_ -= frames;
    }
  }
  // Comes after the silent mix, so voices that ended in it leave live_ in this same call.
  DrainEnded();
}

}  // namespace platform
