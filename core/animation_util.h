// Posing animation players at one moment.
//
// GetAnimState: the state of the player's default clip (empty name) or of its clip `clipName`,
// looked up by the clip's own name; null if there is no such clip or state.
// Sample(anim, ...): plays the state, sets its time (seconds, or a fraction of the clip when
// `normalized`), enables it, poses the object once and disables it again, so the object shows
// that moment and the clip does not run on. Nothing happens for a missing clip.
// Sample(animator, ...): plays the state on layer 0 at that time and advances by 0 seconds, so
// the pose shows at once.
#pragma once

#include <string_view>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"

namespace core {

class AnimationUtil {
 public:
  AnimationUtil() = delete;
  static platform::AnimationState* GetAnimState(platform::Animation* anim,
                                                std::string_view clipName = {});
  static void Sample(platform::Animation* anim, float time, std::string_view clipName = {},
                     bool normalized = false);
  static void Sample(platform::Animator* animator, float time, std::string_view stateName,
                     bool normalized = false);
};

class AnimationExtensions {
 public:
  AnimationExtensions() = delete;
  static platform::AnimationState* GetAnimState(platform::Animation* anim,
                                                std::string_view clipName = {}) {
    return AnimationUtil::GetAnimState(anim, clipName);
  }
  static void Sample(platform::Animation* anim, float time, std::string_view clipName = {},
                     bool normalized = false) {
    AnimationUtil::Sample(anim, time, clipName, normalized);
  }
  static void Sample(platform::Animator* animator, float time, std::string_view stateName,
                     bool normalized = false) {
    AnimationUtil::Sample(animator, time, stateName, normalized);
  }
};

}  // namespace core
