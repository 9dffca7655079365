// The legacy animation player: clips by name on one object, each with a state (time, speed,
// enabled flag), played one at a time.
//
// Play(name) stops every other state and enables the named one (from time 0 unless it was
// already playing). Each frame (Update) every enabled state advances by the scaled frame time
// times its speed and its clip poses the hierarchy below the player's object; a Once clip that
// reaches its end stops and rewinds, a ClampForever clip holds its last frame. Sample() poses the
// object once from every enabled state at its current time without advancing anything.
// With playAutomatically, the default clip starts when the component starts (before its first
// Update).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/behaviour.h"

namespace platform {

class AnimationState {
 public:
  AnimationState(std::string name, const AnimationClip* clip)
      : name_(std::move(name)), clip_(clip) {}

  const std::string& Name() const { return name_; }
  // The clip, or null once it is destroyed.
  const AnimationClip* Clip() const { return clip_.Get(); }
  float Length() const;

  float Time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  // Time as a fraction of the length (0 start, 1 end); 0 for a clip of no length.
  float NormalizedTime() const;
  void SetNormalizedTime(float fraction) { time_ = fraction * Length(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  float speed = 1.0f;
  float weight = 1.0f;

 private:
  friend class Animation;
  std::string name_;
  Handle<AnimationClip> clip_;
  float time_ = 0.0f;
  bool enabled_ = false;
  ClipBinding binding_;
};

class Animation : public Behaviour {
 public:
  Animation() = default;
  Animation(const Animation& other);
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // The default clip, played by Play() without a name; it is also added under its own name.
  const AnimationClip* Clip() const { return defaultClip_.Get(); }
  void SetClip(const AnimationClip* clip);
  // Adds (or replaces) the state `name` for `clip`.
  void AddClip(const AnimationClip* clip, std::string name);
  // The clip of the state `name`, or null.
  const AnimationClip* GetClip(std::string_view name) const;
  // The state `name`, or null. Pointers stay valid while the player lives.
  AnimationState* GetState(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  // False (nothing changes) when there is no such state or its clip is gone.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Poses the object from every enabled state at its current time.
  void Sample();

  bool playAutomatically = true;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ApplyState(AnimationState& state);

  Handle<AnimationClip> defaultClip_;
  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace platform
