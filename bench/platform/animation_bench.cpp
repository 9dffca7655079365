// Posing a face clip of 48 blend-shape channels and a jaw transform through a bound clip, against
// the floor of evaluating the same curves and writing the weights directly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/host/headless_host.h"
#include "platform/scene/component.h"

namespace platform {
namespace {

constexpr int kShapes = 48;

class Weights : public Component, public BlendShapeTarget {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  // Tries shape0 to shape47 in turn, so "shape12" gives 12 and an unknown name gives -1. The names
  // must stay the same as those FaceClip writes.
  int BlendShapeIndex(std::string_view name) const override {
    for (int i = 0; i < kShapes; ++i) {
      if (name == "shape" + std::to_string(i)) return i;
    }
    return -1;
  }
  // The index is not checked here or in the setter: it must be from 0 to 47, so a -1 from the
  // lookup must not be passed on.
  float GetBlendShapeWeight(int index) const override { return weights[index]; }
  void SetBlendShapeWeight(int index, float weight) override { weights[index] = weight; }
  float weights[kShapes] = {};
};

// The order of adding matters: the shapes take channels 0 to 47, the jaw's angle 48 and its height
// 49, and the direct-write benchmark reads them by those positions.
AnimationClip FaceClip() {
  AnimationClip clip("face");
  for (int i = 0; i < kShapes; ++i) {
    clip.AddBlendShapeCurve("Face", "shape" + std::to_string(i),
                            AnimationCurve({{0, 0}, {0.5f, 100}, {1, 30}, {2, 0}}));
  }
  clip.AddTransformCurve("Jaw", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, 0, 2, 20));
  clip.AddTransformCurve("Jaw", AnimatedProperty::LocalPositionY,
                         AnimationCurve::Linear(0, 0, 2, -1));
  return clip;
}

void BM_ClipBindingApply(benchmark::State& state) {
  HeadlessHost host;
  GameObject* head = GameObject::Create("head");
  // The child names must equal the "Face" and "Jaw" that the clip's curves are addressed to, and
  // both children exist before the binding is made.
  GameObject::Create("Face", head->GetTransform())->AddComponent<Weights>();
  GameObject::Create("Jaw", head->GetTransform());
  const AnimationClip clip = FaceClip();
  // Bound once before the loop, so only Apply is timed.
  const ClipBinding binding(clip, *head);
  float t = 0;
  for (auto _ : state) {
    binding.Apply(t);
    // A time just past 2 is still applied once before the wrap to 0, so a cycle is about 126
    // poses.
    t = t > 2 ? 0 : t + 0.016f;
  }
  // One item is one channel: 48 shapes and 2 jaw curves make 50 per pose.
  state.SetItemsProcessed(state.iterations() * (kShapes + 2));
}
BENCHMARK(BM_ClipBindingApply);

// The same curves evaluated and written straight into the weights and the transform.
void BM_ClipBaselineDirectWrites(benchmark::State& state) {
  HeadlessHost host;
  GameObject* jaw = GameObject::Create("Jaw");
  Weights* weights = GameObject::Create("Face")->AddComponent<Weights>();
  const AnimationClip clip = FaceClip();
  const auto& channels = clip.Channels();
  float t = 0;
  for (auto _ : state) {
    for (int i = 0; i < kShapes; ++i)
      weights->SetBlendShapeWeight(i, channels[i].curve.Evaluate(t));
    jaw->GetTransform()->SetLocalEulerAngles(Vector3(channels[kShapes].curve.Evaluate(t), 0, 0));
    // The curve drives y alone, so the position is read first to keep x and z.
    Vector3 p = jaw->GetTransform()->LocalPosition();
    p.y = channels[kShapes + 1].curve.Evaluate(t);
    jaw->GetTransform()->SetLocalPosition(p);
    benchmark::DoNotOptimize(weights->weights);
    t = t > 2 ? 0 : t + 0.016f;
  }
  state.SetItemsProcessed(state.iterations() * (kShapes + 2));
}
BENCHMARK(BM_ClipBaselineDirectWrites);

}  // namespace
}  // namespace platform
