/*
 * Runs one state per controller layer and poses the object's hierarchy from the states' clips.
 * SetController builds a run entry for each layer, and the play calls and exit-time transitions
 * switch an entry through Enter, which also drops its clip binding. Advance moves the clocks,
 * resolves transitions and then calls Pose, which binds lazily and writes the channels. Run
 * entries and controller layers share their indices, and the entries hold raw pointers into the
 * controller, so code here tests the controller handle before following them.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace platform {

std::vector<const AnimationClip*> AnimatorController::AnimationClips() const {
  std::vector<const AnimationClip*> clips;
  for (const AnimatorLayerDefinition& layer : layers) {
    for (const AnimatorStateDefinition& state : layer.states) {
      const AnimationClip* clip = state.clip.Get();
      // Clips are compared by address, so two clips with equal names both stay in the list.
      if (clip != nullptr && std::find(clips.begin(), clips.end(), clip) == clips.end()) {
        clips.push_back(clip);
      }
    }
  }
  return clips;
}

const AnimatorStateDefinition* AnimatorController::FindState(int layer,
                                                             std::string_view name) const {
  // The first state with a matching name wins. The returned pointer refers into the layer's vector
  // and lasts only as long as that vector is unchanged.
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
  for (const AnimatorStateDefinition& state : layers[layer].states) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

namespace {
float StateLength(const AnimatorStateDefinition* state) {
  const AnimationClip* clip = state != nullptr ? state->clip.Get() : nullptr;
  return clip != nullptr ? clip->Length() : 0.0f;
}
}  // namespace

Animator::Animator(const Animator& other)
    : Behaviour(other), speed(other.speed), controller_(other.controller_) {
  // State pointers point into the shared controller, so they stay valid in the copy.
  for (const LayerRun& run : other.layers_) layers_.push_back({run.state, run.time, {}});
}

float Animator::Time() {
  return platform::Time::DeltaTime();
}

void Animator::SetController(const AnimatorController* controller) {
  controller_ = controller;
  layers_.clear();
  if (controller == nullptr) return;
  for (const AnimatorLayerDefinition& layer : controller->layers) {
    LayerRun run;
    const AnimatorStateDefinition* start = nullptr;
    for (const AnimatorStateDefinition& state : layer.states) {
      if (state.name == layer.defaultState) start = &state;
    }
    if (start == nullptr && !layer.states.empty()) start = &layer.states.front();
    // A layer without states still gets an entry, with a null state, so that later layers keep the
    // controller's indices.
    run.state = start;
    layers_.push_back(std::move(run));
  }
}

int Animator::ResolveLayer(std::string_view stateName, int layer) const {
  const AnimatorController* controller = controller_.Get();
  if (controller == nullptr) return -1;
  if (layer >= 0) return controller->FindState(layer, stateName) != nullptr ? layer : -1;
  for (int i = 0; i < static_cast<int>(controller->layers.size()); ++i) {
    if (controller->FindState(i, stateName) != nullptr) return i;
  }
  return -1;
}

void Animator::Enter(LayerRun& run, const AnimatorStateDefinition* state, float seconds) {
  run.state = state;
  run.time = seconds;
  // Dropping the binding makes the next Pose bind again even for the same clip, so the rest angles
  // of unanimated Euler axes are taken afresh.
  run.binding = {};
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayAt("Play", stateName, layer, normalizedTime, true);
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
  PlayAt("PlayInFixedTime", stateName, layer, fixedTime, false);
}

void Animator::PlayAt(const char* operation, std::string_view stateName, int layer, float time,
                      bool normalized) {
  const int resolved = ResolveLayer(stateName, layer);
  // The index must also fit `layers_`, which was sized in SetController and is indexed below.
  if (resolved < 0 || resolved >= static_cast<int>(layers_.size())) {
    Log::Warning(Format("Animator->{0}: no state [{1}] on layer [{2}] of [{3}]", operation,
                        stateName, layer,
                        GetGameObject() != nullptr ? GetGameObject()->Name() : std::string()));
    return;
  }
  LayerRun& run = layers_[resolved];
  const AnimatorStateDefinition* state = controller_->FindState(resolved, stateName);
  // kKeepTime is negative infinity, so it must be handled before the finite check, which would
  // turn it into a restart at 0.
  if (time == kKeepTime) {
    if (run.state != state) Enter(run, state, 0.0f);
    return;
  }
  float seconds = 0.0f;
  // NaN and positive infinity start the state at 0. A normalized 0.5 on a 2 second clip becomes 1
  // second; without a clip the length is 0, and so is the start.
  if (std::isfinite(time)) seconds = normalized ? time * StateLength(state) : time;
  Enter(run, state, seconds);
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  const int layerCount = static_cast<int>(layers_.size());
  for (int layer = 0; layer < layerCount; ++layer) {
    LayerRun& run = layers_[layer];
    if (run.state == nullptr) continue;
    run.time += deltaTime * speed * run.state->speed;
    // A chain of exit-time transitions may pass in one step; the cap keeps zero-length states
    // from spinning.
    for (int hop = 0; hop < 16; ++hop) {
      const float length = StateLength(run.state);
      // A state with no clip or a zero-length one counts as finished, so a transition with exit
      // time 1 or less leaves it at once.
      const float normalized = length > 0.0f ? run.time / length : 1.0f;
      const AnimatorTransition* taken = nullptr;
      // List order decides, not the smallest exit time: the first transition already reached is
      // taken.
      for (const AnimatorTransition& transition : run.state->transitions) {
        if (normalized >= transition.exitTime) {
          taken = &transition;
          break;
        }
      }
      if (taken == nullptr) break;
      const AnimatorStateDefinition* next = controller_->FindState(layer, taken->destination);
      // With an unknown destination the state stays current and its clock runs on.
      if (next == nullptr) break;
      // With length 2, exit time 0.75 and time 1.8, the next state starts at 0.3. These seconds
      // are passed on without rescaling for the next state's speed.
      const float leftover = std::max(0.0f, run.time - taken->exitTime * length);
      Enter(run, next, leftover);
    }
  }
  Pose();
}

void Animator::Pose() {
  GameObject* root = GetGameObject();
  if (root == nullptr || !controller_) return;
  for (LayerRun& run : layers_) {
    const AnimationClip* clip = run.state != nullptr ? run.state->clip.Get() : nullptr;
    if (clip == nullptr) continue;
    // Binding looks up objects and shapes, so it is kept until the clip or root differs or Enter
    // clears it.
    if (!run.binding.IsBoundTo(clip, root)) run.binding = ClipBinding(*clip, *root);
    run.binding.Apply(run.time);
  }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
  const LayerRun& run = layers_[layer];
  if (run.state == nullptr) return info;
  const AnimationClip* clip = run.state->clip.Get();
  info.name = run.state->name;
  info.length = StateLength(run.state);
  // The value isn't wrapped: 5 seconds into a 2 second loop reads 2.5. A zero length reads 0 here,
  // though Advance treats it as finished.
  info.normalizedTime = info.length > 0.0f ? run.time / info.length : 0.0f;
  info.speed = run.state->speed;
  info.loop = clip != nullptr && clip->IsLooping();
  return info;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  const AnimatorController* controller = controller_.Get();
  return controller != nullptr && controller->FindState(layer, stateName) != nullptr;
}

}  // namespace platform
