// Cost of the frame loop's per-frame calls against the floor of plain virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/platform/virtual_call_target.h"
#include "platform/host/headless_host.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

namespace platform {
namespace {

struct Spinner : Behaviour {
  float angle = 0.0f;
  void Update() override { angle += 0.5f; }
};

// One frame of N objects, each with one per-frame behaviour.
void BM_FrameBehaviours(benchmark::State& state) {
  HeadlessHost host;
  for (int64_t i = 0; i < state.range(0); ++i)
    GameObject::Create("spinner")->AddComponent<Spinner>();
  host.Step(1);
  for (auto _ : state) host.Step(1);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameBehaviours)->Arg(0)->Arg(1000);

// The same number of plain virtual calls on heap objects: the floor for the frame above.
void BM_FrameBaselineVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<bench::VirtualCallTarget>> objects;
  for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(bench::MakeVirtualCallTarget());
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameBaselineVirtualCalls)->Arg(1000);

// One tween-manager update of N running position tweens.
void BM_TweenUpdate(benchmark::State& state) {
  HeadlessHost host;
  std::vector<Transform*> transforms;
  for (int64_t i = 0; i < state.range(0); ++i) {
    transforms.push_back(GameObject::Create("t")->GetTransform());
  }
  auto restart = [&] {
    for (Transform* t : transforms) Tweens::LocalMove(t, {1, 1, 1}, 1e6f).SetEase(Ease::OutBack);
  };
  restart();
  TweenManager& tweens = host.Engine().Tweens();
  FrameClock& clock = host.Engine().Clock();
  for (auto _ : state) {
    clock.Advance(1.0f / 60.0f);
    tweens.Update();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdate)->Arg(1000);

}  // namespace
}  // namespace platform
