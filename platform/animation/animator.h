// Animator state machines: a controller asset with layers of named states, each playing a clip,
// and a component that runs one state per layer on its object.
//
// Play(state, layer, normalizedTime) switches the layer to the state at once, at that fraction of
// its clip (or, with the default kKeepTime, continues if the state is already current and starts
// from 0 otherwise). PlayInFixedTime does the same in seconds. Advance(dt) moves every layer's
// current state on by dt times the animator's and the state's speed, takes exit-time transitions
// (a state whose normalized time reaches a transition's exit time switches to its destination,
// which starts at the time left over; switching is immediate, without a cross-fade), and poses
// the hierarchy: layers in order, a later layer's channels overwriting an earlier one's. A looping
// clip wraps, another holds its last frame. Each frame, Update calls Advance(scaled frame time).
// An unknown state name leaves the layer as it is, with a warning naming the call (Play or
// PlayInFixedTime), the state and the layer.
// The animator refers into its controller's layers: change a controller's layers only before
// handing it to animators. A destroyed controller stops the animator (no pose, empty state info).
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/behaviour.h"

namespace platform {

struct AnimatorTransition {
  std::string destination;
  float exitTime = 1.0f;  // normalized time of the source state
};

struct AnimatorStateDefinition {
  std::string name;
  Handle<AnimationClip> clip;
  float speed = 1.0f;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayerDefinition {
  std::string name;
  std::vector<AnimatorStateDefinition> states;
  std::string defaultState;  // empty: the first state
};

class AnimatorController : public Object {
 public:
  explicit AnimatorController(std::string name = "AnimatorController") : Object(std::move(name)) {}

  std::vector<AnimatorLayerDefinition> layers;

  // Every clip the states use, in layer and state order, each once.
  std::vector<const AnimationClip*> AnimationClips() const;
  const AnimatorStateDefinition* FindState(int layer, std::string_view name) const;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // may exceed 1 for a state that holds its last frame
  float length = 0;          // seconds
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator() = default;
  Animator(const Animator& other);
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  const AnimatorController* RuntimeAnimatorController() const { return controller_.Get(); }
  // Enters every layer's default state (time 0).
  void SetController(const AnimatorController* controller);

  // layer -1 means the first layer that has a state of that name.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = kKeepTime);
  void Advance(float deltaTime);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool HasState(int layer, std::string_view stateName) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }

  float speed = 1.0f;

 protected:
  void Update() override { Advance(Time()); }

 private:
  struct LayerRun {
    const AnimatorStateDefinition* state = nullptr;
    float time = 0;  // seconds into the state
    ClipBinding binding;
  };
  static float Time();
  int ResolveLayer(std::string_view stateName, int layer) const;
  // Play and PlayInFixedTime: `time` is normalised or in seconds; an unknown state is a warning
  // naming `operation`.
  void PlayAt(const char* operation, std::string_view stateName, int layer, float time,
              bool normalized);
  void Enter(LayerRun& run, const AnimatorStateDefinition* state, float seconds);
  void Pose();

  Handle<AnimatorController> controller_;
  std::vector<LayerRun> layers_;
};

}  // namespace platform
