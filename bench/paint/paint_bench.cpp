// One frame of a fast knife stroke on a face-sized mesh: the painter re-casts onto a sphere of
// about 5,000 vertices for every stamp along a jump of 0.1 in texture space (40 stamps of a
// 0.01 brush into a 512 x 512 texture), against the floor of stamping the same 40 discs at
// interpolated coordinates without any ray casts; and a painted frame with its upload drawn
// (BM_PaintedLayerFrame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "platform/host/headless_host.h"
#include "platform/paint/brush.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painter.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_pipeline.h"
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

// A painted frame as the microblading step draws it: a stroke's stamps into a 1024 x 1024 layer,
// the upload, and a 540x960 frame that samples the layer over the whole screen. /1 uploads the
// stamped rectangle into the GL texture the frame in flight does not sample (double buffered, as
// painted layers are); /0 sends the whole layer into the one texture every frame, as uploads did
// before, so the two compare in one run.
void BM_PaintedLayerFrame(benchmark::State& state) {
  const bool partial = state.range(0) != 0;
  GraphicsDevice::RequireOffscreen();
  HeadlessHost host({.width = 540, .height = 960});
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->GetTransform()->SetPosition({0, 0, -1});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetMainTagged(true);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1.0f);
  std::unique_ptr<Mesh> quad = Primitives::Quad(1.2f, 2.02f);
  std::unique_ptr<Texture2D> layer =
      Texture2D::Create(1024, 1024, TextureFormat::RGBA32, false, "layer");
  layer->SetDoubleBuffered(partial);
  layer->Fill(Color32(0, 0, 0, 0));
  layer->Apply(false);
  Material material(Shader::Find("BrowSalon/Unlit"), "layer");
  material.SetTexture("_MainTex", layer.get());
  GameObject* object = GameObject::Create("face");
  object->AddComponent<MeshFilter>()->SetMesh(quad.get());
  object->AddComponent<MeshRenderer>()->SetMaterial(&material);
  const int hook = RenderPipeline::Install(host.Engine());
  const Brush brush{Color(0.5f, 0.2f, 0.1f, 1.0f), kRadius, 0.5f};
  host.Step();
  float u = 0.1f;
  double worst = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i) brush.Stamp(*layer, {u + 0.004f * static_cast<float>(i), 0.56f});
    if (!partial) {
      // Marks the whole layer as changed, so the upload sends all of it.
      layer->SetPixel32(0, 0, layer->GetPixel32(0, 0));
      layer->SetPixel32(1023, 1023, layer->GetPixel32(1023, 1023));
    }
    layer->Apply(false);
    host.Step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
    u = u > 0.8f ? 0.1f : u + 0.03f;
  }
  state.counters["worst_ms"] = worst * 1e3;
  host.Engine().RemovePhaseHook(hook);
}
BENCHMARK(BM_PaintedLayerFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform
