// The mixer's sample format: every clip is converted to it on load, and the device (or a test
// pulling samples) receives it. Interleaved stereo float, left then right, nominally -1..1.
#pragma once

namespace platform {

inline constexpr int kMixSampleRate = 48000;
inline constexpr int kMixChannels = 2;

}  // namespace platform
