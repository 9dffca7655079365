// The audio engine: voices, the mix, and the audio device.
//
// Ownership: the host (the app, or a test beside its HeadlessHost) creates one AudioEngine and
// keeps it for the run; while it lives it is the current one (Current()), which AudioSource
// components talk to. Create it after the Engine and destroy it before, so its per-frame step
// (added to the Engine current at construction, in the input phase) comes and goes with it.
// With no Engine current at construction there is no hook, and the owner calls Update itself.
// Constructing it registers the audio resource types (audio_resources.h).
//
// Threads. Game code and AudioSource run on the main thread; the mix runs on SDL's audio thread
// (or, with no device, on whoever calls Mix). The two meet at one mutex that is never held for
// more than a vector swap or a push_back:
//   main -> audio: commands (start, stop, source settings, group gains) are appended to a
//     pending list; at the start of each mix the audio thread try-locks and swaps that list for
//     its own empty one, so it never waits: if the lock is busy it mixes with what it has and
//     takes the commands on the next buffer (a few milliseconds later).
//   audio -> main: voices that ended or were stopped are handed back the same way at the end of
//     a mix and drained by Update() on the main thread, which also drops their clip references
//     there, so the audio thread never frees memory in steady state.
// The main thread is authoritative for "started" (a source plays from the moment Play returns)
// and the audio thread for "ended" (seen at the first Update after the mix passed the end).
//
// No device: with AudioOutput::Device, a failure to open SDL's audio (no driver, no device, CI)
// logs one warning, and SDL's dummy driver (SDL_AUDIODRIVER=dummy) one information line, and the
// engine runs Silent: Update mixes the frame's unscaled time into a
// scratch buffer and discards it, so sounds start, loop and end on the frame clock exactly as
// with a device. AudioOutput::Manual never advances by itself: the owner pulls samples with Mix.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <SDL.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/object.h"

namespace platform {

class Engine;

enum class AudioOutput {
  Device,  // SDL's default output device; Silent if it cannot be opened
  Silent,  // no device; sound advances with the frame's unscaled time and is discarded
  Manual,  // no device; sound advances only when the owner calls Mix
};

struct AudioSettings {
  AudioOutput output = AudioOutput::Device;
  int deviceBufferFrames = 1024;  // the device's buffer; latency is about this / 48 kHz
};

// What a source tells the engine about itself; see AudioSource for the meaning.
struct AudioSourceState {
  float volume = 1.0f;
  bool mute = false;
  bool paused = false;
  bool loop = false;
  Handle<AudioMixerGroup> group;
};

class AudioEngine {
 public:
  // Voices beyond this many at once are refused with a warning.
  static constexpr int kMaxVoices = 128;
  // Distinct mixer groups that sources route into at once.
  static constexpr int kMaxGroups = 32;

  explicit AudioEngine(AudioSettings settings = {});
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // The engine created last and still alive, or null.
  static AudioEngine* Current();

  // The output in use (Silent when a device was asked for and could not be opened).
  AudioOutput Output() const { return output_; }
  bool HasDevice() const { return device_ != 0; }
  // Stops (true) or restarts (false) the device's playback, as when the app goes to the
  // background and comes back; voices keep their places. Nothing to do without a device.
  void SetDevicePaused(bool paused);

  // Main thread, once per frame (the phase hook calls it): with no device in Silent mode, mixes
  // `unscaledSeconds` of sound away; then takes back ended voices and publishes mixer changes.
  void Update(float unscaledSeconds);

  // Mixes `frames` stereo frames into `out` (2 * frames floats, overwritten, clamped to -1..1).
  // The device thread's entry; with no device, the owner may call it (from one thread).
  void Mix(float* out, int frames);

  // --- For AudioSource (main thread) ---
  // A new id for a source; source and voice ids are never reused in a process.
  static uint32_t NewSourceId();
  // Starts a voice of `clip` for the source; returns its id, or 0 when refused.
  uint64_t StartVoice(uint32_t sourceId, const AudioSourceState& state, const AudioClip& clip,
                      float volumeScale, bool isMain);
  void StopVoice(uint64_t voiceId);
  void StopSource(uint32_t sourceId);
  // Applies changed settings to the source's voices that are playing.
  void UpdateSource(uint32_t sourceId, const AudioSourceState& state);
  bool IsVoiceLive(uint64_t voiceId) const;
  bool HasLiveVoices(uint32_t sourceId) const;
  // Voices started and not yet known to have ended.
  int LiveVoiceCount() const { return static_cast<int>(live_.size()); }

 private:
  struct Voice {
    uint64_t id = 0;
    uint32_t sourceId = 0;
    std::shared_ptr<const ClipSamples> clip;
    size_t frame = 0;
    float gain = 1.0f;         // source volume, 0 when muted
    float volumeScale = 1.0f;  // the one-shot's own scale
    int slot = 0;              // group gain slot; 0 is "no group"
    bool paused = false;
    bool loop = false;
    bool isMain = false;
  };
  struct Command {
    enum class Kind : uint8_t { Start, StopVoice, StopSource, SetSource, SetGroupGain };
    Kind kind = Kind::Start;
    Voice voice;  // Start: the voice; others use its id, sourceId, gain, slot, paused, loop
  };
  struct LiveVoice {
    uint64_t id;
    uint32_t sourceId;
  };
  struct GroupSlot {
    Handle<AudioMixerGroup> group;
    float pushedGain = 1.0f;
  };

  static void DeviceCallback(void* self, Uint8* stream, int length);
  void OpenDevice(int bufferFrames);
  void MixNow(float* out, int frames);
  void Send(Command command);
  int ResolveSlot(const Handle<AudioMixerGroup>& group);
  void SyncGroupGains();
  void DrainEnded();
  Voice VoiceSettings(uint32_t sourceId, const AudioSourceState& state);
  // Audio thread.
  void ApplyCommand(Command& command);
  void Retire(size_t index);

  AudioOutput output_;
  SDL_AudioDeviceID device_ = 0;
  bool audioSubsystem_ = false;
  Engine* engine_ = nullptr;
  int hookId_ = 0;
  AudioEngine* previous_ = nullptr;

  // Shared between the threads, guarded by handoff_.
  std::mutex handoff_;
  std::vector<Command> pending_;
  std::vector<Voice> endedShared_;

  // Audio thread (or Mix's caller) only.
  std::vector<Command> inbox_;
  std::vector<Voice> voices_;
  std::vector<Voice> endedLocal_;
  std::array<float, kMaxGroups + 1> groupGains_{};

  // Main thread only.
  std::vector<LiveVoice> live_;
  std::vector<GroupSlot> slots_;  // slot i + 1
  std::vector<Voice> drained_;
  std::vector<float> scratch_;
  double silentFrames_ = 0.0;
  bool warnedFull_ = false;
};

}  // namespace platform
