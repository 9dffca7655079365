// Generating the content: the whole library from nothing (every registered path loaded, then
// unloaded), its heaviest pieces alone, and the floor of filling one 512 x 512 texture.
#include <benchmark/benchmark.h>

#include "game/content/content_library.h"
#include "game/content/face_surface_asset.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/template.h"

namespace {

using platform::Resources;

// Resources::Load takes its type at compile time, so this chain turns the entry's type string into
// the matching template argument. A type that matches no branch loads nothing and reports nothing,
// so a new kind of content needs its own branch here to be counted in the timings.
void LoadEntry(const game::content::ContentEntry& e) {
  if (e.type == "Template")
    Resources::Load<platform::Template>(e.path);
  else if (e.type == "Mesh")
    Resources::Load<platform::Mesh>(e.path);
  else if (e.type == "Material")
    Resources::Load<platform::Material>(e.path);
  else if (e.type == "Texture2D")
    Resources::Load<platform::Texture2D>(e.path);
  else if (e.type == "Sprite")
    Resources::Load<platform::Sprite>(e.path);
  else if (e.type == "AnimationClip")
    Resources::Load<platform::AnimationClip>(e.path);
  else if (e.type == "AnimatorController")
    Resources::Load<platform::AnimatorController>(e.path);
  else if (e.type == "FaceSurfaceAsset")
    Resources::Load<game::content::FaceSurfaceAsset>(e.path);
}

void BM_ContentLibraryAll(benchmark::State& state) {
  // Registered ahead of the loop, so that its cost stays out of the timing.
  game::content::RegisterContentLibrary();
  for (auto _ : state) {
    for (const auto& e : game::content::ContentCatalog()) LoadEntry(e);
    // Unloading is timed too, and has to happen in every iteration so that the next one starts
    // again from nothing.
    Resources::UnloadAll();
  }
}
BENCHMARK(BM_ContentLibraryAll)->Unit(benchmark::kMillisecond);

// The type must be spelled exactly as LoadEntry compares it, or the loop would time only the
// unloading.
void BM_ContentPiece(benchmark::State& state, const char* type, const char* path) {
  game::content::RegisterContentLibrary();
  for (auto _ : state) {
    // The entry takes the path first and the type second, the reverse of this function's
    // parameters. Swapped strings would still compile, but would match no branch.
    LoadEntry({path, type});
    Resources::UnloadAll();
  }
}
BENCHMARK_CAPTURE(BM_ContentPiece, head_mesh, "Mesh", "content/meshes/head")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContentPiece, head_template, "Template", "content/head")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContentPiece, skin_texture, "Texture2D", "textures/skin")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContentPiece, makeup_texture, "Texture2D", "textures/makeup")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContentPiece, guide_mark, "Texture2D", "textures/guide_marks/right_0")
    ->Unit(benchmark::kMillisecond);

// The floor: writing every pixel of a 512 x 512 texture once.
void BM_ContentTextureFillFloor(benchmark::State& state) {
  // The 262,144 source pixels are made once, outside the timing.
  std::vector<platform::Color32> pixels(512 * 512, platform::Color32(200, 180, 170, 255));
  for (auto _ : state) {
    // A new texture in each iteration puts its creation and release into the floor along with the
    // pixel writes.
    auto texture = platform::Texture2D::Create(512, 512);
    texture->SetPixels32(pixels);
    benchmark::DoNotOptimize(texture.get());
  }
}
BENCHMARK(BM_ContentTextureFillFloor)->Unit(benchmark::kMillisecond);

}  // namespace
