// Blending one stroke's mark into the face's 512x512 detail texture (once per stroke, in the
// frame the hand demonstration ends) against the same arithmetic over plain colour arrays.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/sculpt/guide_line_control.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/texture2d.h"

namespace {

using namespace platform;

constexpr int kSide = 512;

std::unique_ptr<Texture2D> Mark() {
  auto mark = Texture2D::Create(kSide, kSide, TextureFormat::RGBA32, false, "mark");
  for (int y = 200; y < 260; ++y) {
    for (int x = 100; x < 400; ++x) mark->SetPixel(x, y, Color(0.3f, 0.2f, 0.1f, 0.8f));
  }
  return mark;
}

void BM_GuideLineBlendTexture(benchmark::State& state) {
  HeadlessHost host({.width = 540, .height = 960});
  GraphicsDevice::RequireOffscreen();
  auto mark = Mark();
  auto detail = Texture2D::Create(kSide, kSide, TextureFormat::RGBA32, false, "detail");
  for (auto _ : state) {
    game::GuideLineControl::BlendInto(*mark, *detail);
    benchmark::DoNotOptimize(detail->RawData().data());
  }
}
BENCHMARK(BM_GuideLineBlendTexture)->Unit(benchmark::kMillisecond);

// The floor: the same blend over colour arrays already in memory, no texture access, no upload.
void BM_GuideLineBlendBaselineArrays(benchmark::State& state) {
  std::vector<Color> source(static_cast<size_t>(kSide) * kSide, Color(0, 0, 0, 0));
  for (size_t i = 0; i < source.size(); i += 7) source[i] = Color(0.3f, 0.2f, 0.1f, 0.8f);
  std::vector<Color> target(source.size(), Color(0, 0, 0, 0));
  for (auto _ : state) {
    for (size_t i = 0; i < source.size(); ++i) {
      const Color s = source[i];
      target[i] = s * s.a + target[i] * (1.0f - s.a);
    }
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_GuideLineBlendBaselineArrays)->Unit(benchmark::kMillisecond);

}  // namespace
