// Cost of following a deforming mesh with its collider: re-assigning a 10,000-vertex grid whose
// vertices moved (a refit of the triangle tree) and the next ray cast that sees it, against the
// floor of one pass that copies the positions and takes their bounds. BM_MeshColliderMovePatch
// moves a patch of the grid alone (a face's expression changing between two steps: some of its
// vertices move, the rest stay bit for bit), which refits only the tree over the patch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"

namespace platform {
namespace {

// A square grid of about `vertices` vertices in the xy plane, facing -z, side 1.
void FillGrid(Mesh& mesh, int64_t vertices) {
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices))));
  std::vector<Vector3> positions;
  std::vector<Vector2> uv;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      Vector2 t(float(x) / float(side - 1), float(y) / float(side - 1));
      positions.emplace_back(t.x - 0.5f, t.y - 0.5f, 0.0f);
      uv.push_back(t);
    }
  }
  std::vector<int> triangles;
  for (int y = 0; y + 1 < side; ++y) {
    for (int x = 0; x + 1 < side; ++x) {
      int i = y * side + x;
      triangles.insert(triangles.end(), {i, i + side, i + side + 1, i, i + side + 1, i + 1});
    }
  }
  mesh.SetVertices(std::move(positions));
  mesh.SetUv(std::move(uv));
  mesh.SetTriangles(std::move(triangles));
}

// Moves every vertex along z by a wave that changes each call.
void Deform(std::vector<Vector3>& positions, int step) {
  const float phase = 0.1f * float(step);
  for (Vector3& p : positions) p.z = 0.05f * std::sin(8.0f * p.x + phase) * std::cos(6.0f * p.y);
}

void BM_MeshColliderRefit(benchmark::State& state) {
  HeadlessHost host;
  Mesh mesh("grid");
  FillGrid(mesh, state.range(0));
  auto* collider = GameObject::Create("layer")->AddComponent<MeshCollider>();
  collider->SetSharedMesh(&mesh);
  std::vector<Vector3> positions = mesh.Vertices();
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Deform(positions, ++step);
    mesh.SetVertices(positions);
    state.ResumeTiming();
    collider->SetSharedMesh(&mesh);
    auto hit = Physics::Raycast({0.1f, 0.1f, -1.0f}, {0, 0, 1});
    benchmark::DoNotOptimize(hit);
  }
  if (collider->BuildCount() != 1) state.SkipWithError("the collider rebuilt instead of refitting");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeshColliderRefit)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_MeshColliderMovePatch(benchmark::State& state) {
  HeadlessHost host;
  Mesh mesh("grid");
  FillGrid(mesh, state.range(0));
  auto* collider = GameObject::Create("layer")->AddComponent<MeshCollider>();
  collider->SetSharedMesh(&mesh);
  // Two poses that differ in a patch of about 7% of the vertices, taken in turn.
  std::vector<Vector3> poses[2] = {mesh.Vertices(), mesh.Vertices()};
  for (Vector3& p : poses[1]) {
    if (p.x > 0.1f && p.x < 0.35f && p.y > -0.2f && p.y < 0.1f) p.z = -0.03f;
  }
  int step = 0;
  for (auto _ : state) {
    collider->MoveVertices(poses[++step % 2]);
    auto hit = Physics::Raycast({0.2f, 0.0f, -1.0f}, {0, 0, 1});
    benchmark::DoNotOptimize(hit);
  }
  if (collider->BuildCount() != 1) state.SkipWithError("the collider rebuilt instead of refitting");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeshColliderMovePatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor of the same work: one pass that copies every position and takes their bounds.
void BM_MeshColliderRefitBaseline(benchmark::State& state) {
  Mesh mesh("grid");
  FillGrid(mesh, state.range(0));
  std::vector<Vector3> positions = mesh.Vertices();
  std::vector<Vector3> copy(positions.size());
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Deform(positions, ++step);
    state.ResumeTiming();
    Vector3 lo(INFINITY), hi(-INFINITY);
    for (size_t i = 0; i < positions.size(); ++i) {
      copy[i] = positions[i];
      lo = glm::min(lo, positions[i]);
      hi = glm::max(hi, positions[i]);
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeshColliderRefitBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
