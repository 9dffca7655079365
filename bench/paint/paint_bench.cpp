// One frame of a fast knife stroke on a face-sized mesh: the painter re-casts onto a sphere of
// about 5,000 vertices for every stamp along a jump of 0.1 in texture space (40 stamps of a
// 0.01 brush into a 512 x 512 texture), against the floor of stamping the same 40 discs at
// interpolated coordinates without any ray casts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "platform/host/headless_host.h"
#include "platform/paint/brush.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painter.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/shader.h"
#include "platform/render/texture2d.h"

namespace platform {
namespace {

constexpr float kRadius = 0.01f;
constexpr int kStampsPerFrame = 40;

void BM_PainterFastStrokeFrame(benchmark::State& state) {
  HeadlessHost host;
  std::unique_ptr<Mesh> mesh = Primitives::Sphere(1.0f, 100, 50);
  Material material(Shader::Find("BrowSalon/Unlit"), "skin");
  GameObject* face = GameObject::Create("face");
  face->SetActive(false);
  face->AddComponent<MeshFilter>()->SetMesh(mesh.get());
  face->AddComponent<MeshRenderer>()->SetMaterial(&material);
  face->AddComponent<MeshCollider>();
  face->AddComponent<PaintableTexture>();
  face->SetActive(true);
  GameObject* knife = GameObject::Create("hitPoint");
  auto* painter = knife->AddComponent<Painter>();
  painter->Radius = kRadius;
  painter->MaxDistance = 2.0f;
  // A sweep of 0.1 in u is 36 degrees of longitude; the painter turns about the sphere's axis.
  float angle = 0.0f;
  float turn = 36.0f;
  auto place = [&] {
    Vector3 out(std::sin(glm::radians(angle)), 0.2f, -std::cos(glm::radians(angle)));
    knife->GetTransform()->SetPosition(out * 1.5f);
    knife->GetTransform()->LookAt({0, 0.2f, 0});
  };
  place();
  host.Step();
  for (auto _ : state) {
    if (angle + turn > 180.0f || angle + turn < 0.0f) turn = -turn;  // back and forth
    angle += turn;
    place();
    host.Step();
  }
  state.SetItemsProcessed(state.iterations() * kStampsPerFrame);
}
BENCHMARK(BM_PainterFastStrokeFrame)->Unit(benchmark::kMicrosecond);

void BM_BrushStampsBaseline(benchmark::State& state) {
  HeadlessHost host;
  std::unique_ptr<Texture2D> texture = Texture2D::Create(512, 512, TextureFormat::RGBA32, false);
  const Brush brush{Color(0.5f, 0.2f, 0.1f, 1.0f), kRadius, 0.5f};
  float u = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < kStampsPerFrame; ++i) {
      brush.Stamp(*texture, {u + 0.1f * static_cast<float>(i) / kStampsPerFrame, 0.56f});
    }
    u = u > 0.8f ? 0.0f : u + 0.1f;
    benchmark::DoNotOptimize(texture->RawData().data());
  }
  state.SetItemsProcessed(state.iterations() * kStampsPerFrame);
}
BENCHMARK(BM_BrushStampsBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
