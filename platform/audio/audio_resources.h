// Registers the audio resource types with Resources: AudioClip from "<path>.wav" and the data
// asset "AudioMixer". Idempotent; AudioEngine's constructor calls it, and code that loads audio
// resources without an engine (tools, tests) may call it directly.
#pragma once

namespace platform {

void RegisterAudioResources();

}  // namespace platform
