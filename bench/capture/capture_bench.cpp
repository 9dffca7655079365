// The photo capture (the photo rectangle of a screen-sized 4x multisampled view of the main
// camera, rendered at the rectangle's size) against a plain read of the same rectangle from an
// already rendered target, and the texture scaling and PNG encoding the photos go through.
#include <benchmark/benchmark.h>

#include "game/capture/texture_tool.h"
#include "game/capture/velt_shot.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/game_object.h"

namespace {

using namespace platform;

// A lit sphere in front of the main camera on a 1080x1920 screen.
struct PhotoScene {
  PhotoScene() : host({.width = 1080, .height = 1920}) {
    GraphicsDevice::RequireOffscreen();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -3});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetMainTagged(true);
    GameObject::Create("Sun")->AddComponent<Light>();
    sphere = Primitives::Sphere(0.8f, 64, 32);
    material = std::make_unique<Material>(Shader::Find("BrowSalon/Skin"));
    GameObject* head = GameObject::Create("head");
    head->AddComponent<MeshFilter>()->SetMesh(sphere.get());
    head->AddComponent<MeshRenderer>()->SetMaterial(material.get());
  }
  // The face model's photo rectangle on this screen.
  Rect PhotoRect() const { return Rect(0, 258, 1080, 1404); }

  HeadlessHost host;
  Camera* camera = nullptr;
  std::unique_ptr<Mesh> sphere;
  std::unique_ptr<Material> material;
};

void BM_CaptureScreenRect(benchmark::State& state) {
  PhotoScene scene;
  for (auto _ : state) {
    auto photo = game::VeltShot::GetScreenShotWithRectaa(scene.PhotoRect(), nullptr);
    benchmark::DoNotOptimize(photo->RawData().data());
  }
}
BENCHMARK(BM_CaptureScreenRect)
    ->Name("BM_CaptureScreenRect/1080x1920")
    ->Unit(benchmark::kMillisecond);

void BM_ReadPixelsBaseline(benchmark::State& state) {
  PhotoScene scene;
  auto target = RenderTexture::Create(1080, 1920, 24, 4, "baseline");
  scene.camera->SetTargetTexture(target.get());
  scene.camera->Render();
  scene.camera->SetTargetTexture(nullptr);
  RenderTexture::SetActive(target.get());
  for (auto _ : state) {
    auto photo = Texture2D::Create(1080, 1404, TextureFormat::RGB24, false);
    photo->ReadPixels(scene.PhotoRect(), 0, 0);
    photo->Apply();
    benchmark::DoNotOptimize(photo->RawData().data());
  }
  RenderTexture::SetActive(nullptr);
}
BENCHMARK(BM_ReadPixelsBaseline)
    ->Name("BM_ReadPixelsBaseline/1080x1920")
    ->Unit(benchmark::kMillisecond);

// A 1080x1404 photo scaled to size x size.
void BM_ScaleTexture(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  auto photo = game::TextureTool::Create(1080, 1404, Color(0.9f, 0.7f, 0.6f, 1));
  for (int y = 0; y < 1404; y += 3) photo->SetPixel(y % 1080, y, Color(0.2f, 0.1f, 0.1f, 1));
  for (auto _ : state) {
    auto scaled = game::VeltShot::ScaleTexture(photo.get(), size, size);
    benchmark::DoNotOptimize(scaled->RawData().data());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_ScaleTexture)->Arg(512)->Unit(benchmark::kMillisecond);

// The per-pixel floor for ScaleTexture: copying the same number of pixels through Color32.
void BM_CopyPixelsBaseline(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  auto source = game::TextureTool::Create(size, size, Color(0.9f, 0.7f, 0.6f, 1));
  auto dest = Texture2D::Create(size, size, TextureFormat::BGRA32, false);
  for (auto _ : state) {
    dest->SetPixels32(source->GetPixels32());
    benchmark::DoNotOptimize(dest->RawData().data());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_CopyPixelsBaseline)->Arg(512)->Unit(benchmark::kMillisecond);

// A photo-like 512x512 RGB24 texture (smooth shading plus fine detail) encoded as PNG.
void BM_EncodePng(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  auto texture = Texture2D::Create(size, size, TextureFormat::RGB24, false);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t noise = static_cast<uint8_t>((x * 73 + y * 151) % 7);
      texture->SetPixel32(
          x, y,
          Color32(uint8_t(180 + x % 60 + noise), uint8_t(120 + y % 80), uint8_t(100 + noise), 255));
    }
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = texture->EncodeToPNG();
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePng)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
