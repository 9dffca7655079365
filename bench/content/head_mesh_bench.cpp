// The customer's head mesh as a frame pays for it: posing the body with its blend shapes moving
// (the eyes closing, the smile) into the mesh that is drawn, as the skinned renderer does in each
// frame its weights change. Counters: the mesh's vertices, its skin and eye triangles, and the
// vertex bytes sent to the GPU per posed frame (positions, normals, tangents, texture coordinates
// and colours).
#include <benchmark/benchmark.h>

#include "game/content/content_library.h"
#include "platform/host/headless_host.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"

namespace {

void BM_HeadBodyPose(benchmark::State& state) {
  platform::HeadlessHost host;
  game::content::RegisterContentLibrary();
  platform::Mesh* head = platform::Resources::Load<platform::Mesh>("content/meshes/head").Get();
  if (head == nullptr) {
    state.SkipWithError("no head mesh");
    return;
  }
  auto* body = platform::GameObject::Create("body")->AddComponent<platform::SkinnedMeshRenderer>();
  body->SetSharedMesh(head);
  const int closed = head->GetBlendShapeIndex("EyesClosed");
  const int happy = head->GetBlendShapeIndex("Happy");
  platform::Mesh posed("posed");
  float weight = 0.0f;
  for (auto _ : state) {
    weight = weight < 100.0f ? weight + 1.0f : 0.0f;
    body->SetBlendShapeWeight(closed, weight);
    body->SetBlendShapeWeight(happy, 100.0f - weight);
    body->BakeMesh(posed);
    benchmark::DoNotOptimize(posed.Vertices().data());
  }
  const double vertices = head->VertexCount();
  state.counters["vertices"] = vertices;
  state.counters["skin_triangles"] = static_cast<double>(head->GetTriangles(0).size() / 3);
  state.counters["eye_triangles"] = static_cast<double>(head->GetTriangles(1).size() / 3);
  state.counters["upload_kb"] = vertices * (12 + 12 + 16 + 8 + 4) / 1024.0;
  platform::Resources::UnloadAll();
}
BENCHMARK(BM_HeadBodyPose)->Unit(benchmark::kMicrosecond);

}  // namespace
