/*
 * Both Sample overloads ignore a null player, but the clip one first resolves its state through
 * GetAnimState.
 */
#include "core/animation_util.h"

namespace core {

platform::AnimationState* AnimationUtil::GetAnimState(platform::Animation* anim,
                                                      std::string_view clipName) {
  if (anim == nullptr) return nullptr;
  const platform::AnimationClip* clip = clipName.empty() ? anim->Clip() : anim->GetClip(clipName);
  return clip != nullptr ? anim->GetState(clip->Name()) : nullptr;
}

void AnimationUtil::Sample(platform::Animation* anim, float time, std::string_view clipName,
                           bool normalized) {
  platform::AnimationState* state = GetAnimState(anim, clipName);
  // A null anim ends here too, since GetAnimState returns null for it, so the calls below need no
  // check of their own.
  if (state == nullptr) return;
  anim->Play(state->Name());
  // With normalized, 0.5 is halfway through the clip; without it, half a second.
  if (normalized) {
    state->SetNormalizedTime(time);
  } else {
    state->SetTime(time);
  }
  state->SetEnabled(true);
  anim->Sample();
  state->SetEnabled(false);
}

void AnimationUtil::Sample(platform::Animator* animator, float time, std::string_view stateName,
                           bool normalized) {
  if (animator == nullptr) return;
  if (normalized) {
    animator->Play(stateName, 0, time);
  } else {
    animator->PlayInFixedTime(stateName, 0, time);
  }
  animator->Advance(0.0f);
}

}  // namespace core
