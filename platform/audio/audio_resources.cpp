/*
 * Teaches Resources to build an AudioClip from the bytes of a wav file, with the file's path
 * passed along as text, and registers AudioMixer as a data asset under its own name.
 */
#include "platform/audio/audio_resources.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/resources/data_asset.h"
#include "platform/resources/resources.h"

namespace platform {

void RegisterAudioResources() {
  Resources::RegisterLoader<AudioClip>({"wav"}, [](const LoadRequest& request) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(request.bytes.data());
    return AudioClip::FromWav(std::span<const uint8_t>(bytes, request.bytes.size()),
                              request.filePath.string());
  });
  Resources::RegisterDataAsset<AudioMixer>("AudioMixer");
}

}  // namespace platform
