// Cost of the level flow's per-announcement work: one step announcement heard by every step
// and the face model, and the body-collider rebake that the touched steps trigger, each beside
// the floor it is measured against.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/flow/game_action.h"
#include "game/flow/player_control.h"
#include "game/flow/step_base.h"
#include "platform/host/headless_host.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class BenchStep : public StepBase {
 public:
  explicit BenchStep(GameStep step) : step_(step) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  GameStep Step() const override { return step_; }

 private:
  GameStep step_;
};

// A side x side grid of vertices with one blend shape, about the size of a head's body.
std::unique_ptr<platform::Mesh> Grid(int side) {
  auto mesh = std::make_unique<platform::Mesh>("grid");
  std::vector<Vector3> vertices;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) vertices.emplace_back(x * 0.001f, y * 0.001f, 0.0f);
  }
  std::vector<int> triangles;
  for (int y = 0; y + 1 < side; ++y) {
    for (int x = 0; x + 1 < side; ++x) {
      const int i = y * side + x;
      triangles.insert(triangles.end(), {i, i + side, i + 1, i + 1, i + side, i + side + 1});
    }
  }
  const size_t count = vertices.size();
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->AddBlendShapeFrame("pain", 100.0f, std::vector<Vector3>(count, Vector3(0, 0, -0.01f)), {},
                           {});
  return mesh;
}

// One announcement of a step that keeps the collider off (GuideLine) to six step components
// and the face model.
void BM_StepAnnouncement(benchmark::State& state) {
  platform::HeadlessHost host;
  for (GameStep step : {GameStep::Start, GameStep::GuideLine, GameStep::Culling,
                        GameStep::Microblading, GameStep::Cream, GameStep::Final}) {
    GameObject::Create("step")->AddComponent<BenchStep>(step);
  }
  GameObject::Create("face")->AddComponent<PlayerControl>();
  for (auto _ : state) GameAction::GameStep.Raise(GameStep::GuideLine);
}
BENCHMARK(BM_StepAnnouncement);

// The rebake of a deformed body into its collider on a touched step's announcement.
void BM_FaceReBakeCollider(benchmark::State& state) {
  platform::HeadlessHost host;
  auto mesh = Grid(static_cast<int>(state.range(0)));
  GameObject* body = GameObject::Create("body");
  auto* renderer = body->AddComponent<platform::SkinnedMeshRenderer>();
  renderer->SetSharedMesh(mesh.get());
  auto* face = GameObject::Create("face")->AddComponent<PlayerControl>();
  face->m_Body = renderer;
  face->BodyCollider = body->AddComponent<platform::MeshCollider>();
  float weight = 0.0f;
  for (auto _ : state) {
    weight = weight < 100.0f ? weight + 1.0f : 0.0f;
    renderer->SetBlendShapeWeight(0, weight);
    face->ReBakeCollider();
  }
  state.SetItemsProcessed(state.iterations() * mesh->VertexCount());
}
BENCHMARK(BM_FaceReBakeCollider)->Arg(64)->Unit(benchmark::kMicrosecond);

// The floor for the rebake: baking the same pose into a mesh without giving it to a collider.
void BM_FaceBakeOnlyBaseline(benchmark::State& state) {
  platform::HeadlessHost host;
  auto mesh = Grid(static_cast<int>(state.range(0)));
  auto* renderer = GameObject::Create("body")->AddComponent<platform::SkinnedMeshRenderer>();
  renderer->SetSharedMesh(mesh.get());
  float weight = 0.0f;
  for (auto _ : state) {
    weight = weight < 100.0f ? weight + 1.0f : 0.0f;
    renderer->SetBlendShapeWeight(0, weight);
    platform::Mesh baked("baked");
    renderer->BakeMesh(baked);
    benchmark::DoNotOptimize(baked.VertexCount());
  }
  state.SetItemsProcessed(state.iterations() * mesh->VertexCount());
}
BENCHMARK(BM_FaceBakeOnlyBaseline)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
