/*
 * Times a near-empty loop, roughly the benchmark harness's own cost per iteration.
 */
#include <benchmark/benchmark.h>

static void BM_Noop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_Noop);
