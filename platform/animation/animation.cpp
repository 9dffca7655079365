/*
 * Plays named clips by keeping a time and an enabled flag for each state. Play picks one state and
 * rewinds the others; Update then advances each enabled state and poses the object through a
 * cached ClipBinding. Code that enables several states through SetEnabled gets them applied in the
 * order they were added, a later one overwriting the properties it shares with an earlier one.
 */
#include "platform/animation/animation.h"

#include "platform/time/time.h"

namespace platform {

float AnimationState::Length() const {
  const AnimationClip* clip = Clip();
  return clip != nullptr ? clip->Length() : 0.0f;
}

float AnimationState::NormalizedTime() const {
  const float length = Length();
  return length > 0.0f ? time_ / length : 0.0f;
}

// The copy carries over each state's clip, time and flags but not its binding, which points at the
// source's objects. The first pose builds a new one for the copy's own hierarchy.
Animation::Animation(const Animation& other)
    : Behaviour(other),
      playAutomatically(other.playAutomatically),
      defaultClip_(other.defaultClip_) {
  for (const auto& state : other.states_) {
    auto copy = std::make_unique<AnimationState>(state->name_, state->Clip());
    copy->speed = state->speed;
    copy->weight = state->weight;
    copy->time_ = state->time_;
    copy->enabled_ = state->enabled_;
    states_.push_back(std::move(copy));
  }
}

void Animation::SetClip(const AnimationClip* clip) {
  defaultClip_ = clip;
  if (clip != nullptr && GetState(clip->Name()) == nullptr) AddClip(clip, clip->Name());
}

void Animation::AddClip(const AnimationClip* clip, std::string name) {
  if (AnimationState* existing = GetState(name)) {
    // The state object is reused, so pointers from GetState stay valid and its time, speed and
    // enabled flag carry over to the new clip.
    existing->clip_ = clip;
    existing->binding_ = {};
    return;
  }
  states_.push_back(std::make_unique<AnimationState>(std::move(name), clip));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  AnimationState* state = GetState(name);
  return state != nullptr ? state->Clip() : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->name_ == name) return state.get();
  }
  return nullptr;
}

bool Animation::Play() {
  const AnimationClip* clip = Clip();
  if (clip == nullptr) return false;
  for (const auto& state : states_) {
    // Matched by clip, not by name, since the default clip may be listed under another name; the
    // first match is played.
    if (state->Clip() == clip) return Play(state->name_);
  }
  return false;
}

bool Animation::Play(std::string_view name) {
  AnimationState* chosen = GetState(name);
  if (chosen == nullptr || chosen->Clip() == nullptr) return false;
  for (const auto& state : states_) {
    if (state.get() != chosen) {
      state->enabled_ = false;
      state->time_ = 0.0f;
    }
  }
  if (!chosen->enabled_) chosen->time_ = 0.0f;
  chosen->enabled_ = true;
  return true;
}

void Animation::Stop() {
  for (const auto& state : states_) {
    state->enabled_ = false;
    state->time_ = 0.0f;
  }
}

bool Animation::IsPlaying() const {
  for (const auto& state : states_) {
    if (state->enabled_) return true;
  }
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* state = GetState(name);
  return state != nullptr && state->enabled_;
}

void Animation::ApplyState(AnimationState& state) {
  const AnimationClip* clip = state.Clip();
  GameObject* root = GetGameObject();
  if (clip == nullptr || root == nullptr) return;
  // Building a binding looks up each channel's path, so it is kept until the clip or the object
  // differs.
  if (!state.binding_.IsBoundTo(clip, root)) state.binding_ = ClipBinding(*clip, *root);
  state.binding_.Apply(state.time_);
}

void Animation::Sample() {
  for (const auto& state : states_) {
    if (state->enabled_) ApplyState(*state);
  }
}

void Animation::Start() {
  if (playAutomatically) Play();
}

void Animation::Update() {
  const float delta = Time::DeltaTime();
  for (const auto& state : states_) {
    if (!state->enabled_) continue;
    const AnimationClip* clip = state->Clip();
    if (clip == nullptr) {
      state->enabled_ = false;
      continue;
    }
    state->time_ += delta * state->speed;
    // Posed before the end check, so a Once clip leaves its last frame on the object. With length
    // 1 and time 1.02 the sample is clamped to 1, and then the state stops and rewinds.
    ApplyState(*state);
    if (clip->GetWrapMode() == WrapMode::Once && state->time_ >= clip->Length()) {
      state->enabled_ = false;
      state->time_ = 0.0f;
    }
  }
}

}  // namespace platform
