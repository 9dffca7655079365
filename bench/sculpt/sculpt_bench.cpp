// Cost of one brush call of the sculptable layer on a 10,000-vertex grid, with and without the
// collider following it, against the memory floor of the same work: one pass that reads every
// per-vertex array the brush reads and writes positions and colours.
//
// The brush covers the whole layer with a strength so small that every weight changes in every
// call for the length of a run, so each call does the full work: every vertex blended, the
// mesh and colours written and (with the collider) the triangle tree refitted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/sculpt/sculptable_mesh.h"
#include "platform/host/headless_host.h"
#include "platform/math/color.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace game {
namespace {

using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

constexpr Vector3 kBrush(0, 0, 2);
constexpr float kWholeLayer = 3.0f;  // VP units: the grid spans about 0.94 around the centre
constexpr float kStrength = 1e-6f;

// A square grid of about `vertices` vertices, side 1, at depth 2 in front of a camera at the
// origin, with a blend shape that swells it toward the camera.
std::unique_ptr<platform::Mesh> MakeGrid(int64_t vertices) {
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices))));
  std::vector<Vector3> positions, deltas;
  std::vector<Vector2> uv;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const Vector2 t(float(x) / float(side - 1), float(y) / float(side - 1));
      positions.emplace_back(t.x - 0.5f, t.y - 0.5f, 2.0f);
      uv.push_back(t);
      deltas.emplace_back(0.0f, 0.0f, -0.05f * std::sin(3.0f * t.x) * std::sin(3.0f * t.y));
    }
  }
  std::vector<int> triangles;
  for (int y = 0; y + 1 < side; ++y) {
    for (int x = 0; x + 1 < side; ++x) {
      const int i = y * side + x;
      triangles.insert(triangles.end(), {i, i + side, i + side + 1, i, i + side + 1, i + 1});
    }
  }
  auto mesh = std::make_unique<platform::Mesh>("grid");
  mesh->SetVertices(std::move(positions));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->AddBlendShapeFrame("swell", 100.0f, std::move(deltas), {}, {});
  return mesh;
}

struct Scene {
  explicit Scene(int64_t vertices) : source(MakeGrid(vertices)) {
    auto* camera = platform::GameObject::Create("Main Camera")->AddComponent<platform::Camera>();
    camera->SetMainTagged(true);
    platform::GameObject* object = platform::GameObject::Create("layer");
    object->AddComponent<platform::SkinnedMeshRenderer>()->SetSharedMesh(source.get());
    object->AddComponent<platform::MeshCollider>();
    layer = object->AddComponent<SculptableMesh>();
    layer->Prepare();
  }
  platform::HeadlessHost host{{.width = 1125, .height = 2436}};
  std::unique_ptr<platform::Mesh> source;
  SculptableMesh* layer = nullptr;
};

void RunBrush(benchmark::State& state, bool updateMeshCollider) {
  Scene scene(state.range(0));
  if (!scene.layer->IsPrepared()) {
    state.SkipWithError("the layer was not prepared");
    return;
  }
  for (auto _ : state) {
    const float total = scene.layer->ModifyMesh(kBrush, kWholeLayer, kStrength, updateMeshCollider);
    benchmark::DoNotOptimize(total);
    if (total <= 0.0f) {
      state.SkipWithError("a call changed nothing");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ModifyMesh(benchmark::State& state) {
  RunBrush(state, true);
}
BENCHMARK(BM_ModifyMesh)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ModifyMeshNoCollider(benchmark::State& state) {
  RunBrush(state, false);
}
BENCHMARK(BM_ModifyMeshNoCollider)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: one pass over the same per-vertex arrays (working positions, weights, world
// distances, the start shape and its three offsets) writing blended positions and grey colours.
void BM_StreamBaseline(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<Vector3> vertices(n, Vector3(0.1f)), startVertices(n, Vector3(0.2f)),
      startNormals(n, Vector3(0, 0, -1)), endVerticesOffsets(n, Vector3(0.01f)),
      endNormalsOffsets(n, Vector3(0.001f));
  std::vector<Vector4> startTangents(n, Vector4(1, 0, 0, 1)), endTangentsOffsets(n, Vector4(0));
  std::vector<float> weights(n, 0.25f), worldDistances(n, 0.05f);
  std::vector<platform::Color32> colors32(n);
  for (auto _ : state) {
    float sink = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      const float w = weights[i] + worldDistances[i] * kStrength;
      vertices[i] = vertices[i] * 0.0f + startVertices[i] + endVerticesOffsets[i] * w;
      sink +=
          startNormals[i].z + endNormalsOffsets[i].z + startTangents[i].w + endTangentsOffsets[i].w;
      const auto g = static_cast<uint8_t>(255.0f - w * 255.0f);
      colors32[i] = platform::Color32(g, g, g, g);
    }
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(colors32.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StreamBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
