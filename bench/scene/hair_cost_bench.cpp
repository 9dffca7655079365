// What the customer's hair costs to draw in the game's main view, style by style: the "mainGame"
// scene at 540x960 at the start of the level of a customer wearing each style (levels 1 to 4:
// the bob, long hair, the bun, the curls), its frames timed with the hair drawn and with it
// hidden (BM_HairFrame/<level>/<1: drawn, 0: hidden>), so that the difference is the hair's own
// cost. Counters: the hair's triangles that reach the rasterizer from the main camera (those of
// a one-sided material facing away are culled before it) and their area on screen before the
// depth test, in screens (1 = 540x960 pixels), which is what the rasterizer walks: in all
// (hair_screens), of the strand cards or coils (card_screens) and of triangles facing away from
// the camera (back_screens).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/content_library.h"
#include "game/content/level_looks.h"
#include "game/flow/level_manager.h"
#include "game/scene/main_game_scene.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"

namespace game {
namespace {

using platform::Vector4;

// The area in pixels of the triangle a, b, c (clip space) inside the view, signed: positive when
// it winds counter-clockwise on the screen (y up). Clipped against the view's six planes.
float ClippedArea(const std::array<Vector4, 3>& triangle, float width, float height) {
  std::vector<Vector4> polygon(triangle.begin(), triangle.end()), next;
  // Each plane as the clip-space coordinate (index) and its sign: inside when sign * x <= w.
  for (int plane = 0; plane < 6 && !polygon.empty(); ++plane) {
    const int axis = plane / 2;
    const float sign = plane % 2 == 0 ? 1.0f : -1.0f;
    auto inside = [&](const Vector4& p) { return p.w - sign * p[axis]; };
    next.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Vector4& a = polygon[i];
      const Vector4& b = polygon[(i + 1) % polygon.size()];
      const float da = inside(a), db = inside(b);
      if (da >= 0) next.push_back(a);
      if ((da >= 0) != (db >= 0)) next.push_back(a + (b - a) * (da / (da - db)));
    }
    polygon.swap(next);
  }
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vector4& a = polygon[i];
    const Vector4& b = polygon[(i + 1) % polygon.size()];
    const float ax = (a.x / a.w * 0.5f + 0.5f) * width, ay = (a.y / a.w * 0.5f + 0.5f) * height;
    const float bx = (b.x / b.w * 0.5f + 0.5f) * width, by = (b.y / b.w * 0.5f + 0.5f) * height;
    area += ax * by - bx * ay;
  }
  return 0.5f * area;
}

// The hair's triangles that reach the rasterizer and their area in pixels: in all, on the
// cards and coils (the texture's strand half, v above 0.5), and facing away from the camera.
struct Coverage {
  int triangles = 0;
  double pixels = 0;
  double cardPixels = 0;
  double backPixels = 0;
};

// The triangles of `renderer`'s mesh that the main camera rasterizes, and their area.
Coverage HairCoverage(const platform::SkinnedMeshRenderer& renderer,
                      const platform::Camera& camera) {
  Coverage out;
  const platform::Mesh* mesh = renderer.SharedMesh();
  if (mesh == nullptr) return out;
  const float width = static_cast<float>(camera.PixelWidth());
  const float height = static_cast<float>(camera.PixelHeight());
  const platform::Matrix4x4 toClip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix() *
                                     renderer.GetTransform()->LocalToWorldMatrix();
  const std::vector<platform::Material*> materials = renderer.GetMaterials();
  const int subMeshes = std::min(mesh->SubMeshCount(), static_cast<int>(materials.size()));
  for (int s = 0; s < subMeshes; ++s) {
    const platform::Shader* shader = materials[static_cast<size_t>(s)]
                                         ? materials[static_cast<size_t>(s)]->GetShader()
                                         : nullptr;
    if (shader == nullptr) continue;
    const bool culled = shader->State().cull == platform::CullMode::Back;
    const std::vector<int>& indices = mesh->GetTriangles(s);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      std::array<Vector4, 3> t;
      for (int k = 0; k < 3; ++k) {
        t[static_cast<size_t>(k)] =
            toClip * Vector4(mesh->Vertices()[static_cast<size_t>(indices[i + k])], 1.0f);
      }
      const float area = ClippedArea(t, width, height);
      // Front faces wind clockwise on the screen.
      if (area == 0 || (culled && area > 0)) continue;
      ++out.triangles;
      out.pixels += std::abs(area);
      if (mesh->Uv()[static_cast<size_t>(indices[i])].y > 0.5f) out.cardPixels += std::abs(area);
      if (area > 0) out.backPixels += area;
    }
  }
  return out;
}

// BM_HairFrame/<level>/<hair drawn>: frames of the level's start, drawn at 540x960.
void BM_HairFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool drawn = state.range(1) != 0;
  state.SetLabel(std::string(content::ToText(
                     content::LevelLooks()[static_cast<size_t>(level - 1)].hairStyle)) +
                 (drawn ? " drawn" : " hidden"));
  platform::GraphicsDevice::RequireOffscreen();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("browsalon_hair_cost_bench_" + std::to_string(getpid()));
  platform::App::SetDataRoot(folder);
  platform::PlayerPrefs::Reopen();
  platform::App::SetSystemLanguage("English");
  {
    platform::LogCapture log;
    platform::HeadlessHost host({.width = 540, .height = 960});
    platform::AudioEngine audio({.output = platform::AudioOutput::Silent});
    LevelManager::SetLevel(level);
    MainGameScene::Register(host.Engine().Scenes());
    if (!host.LoadScene(MainGameScene::kName)) {
      state.SkipWithError("the mainGame scene did not load");
    } else {
      const int hook = platform::RenderPipeline::Install(host.Engine());
      host.Step(60);  // the level's start settles
      platform::SkinnedMeshRenderer* hair = nullptr;
      for (const auto& object : platform::World::Current()->Scene().Objects()) {
        if (object->IsAlive() && object->Name() == content::HeadNames::kHair)
          hair = object->GetComponent<platform::SkinnedMeshRenderer>();
      }
      platform::Camera* camera = platform::Camera::Main();
      if (hair == nullptr || camera == nullptr) {
        state.SkipWithError("no hair or no main camera");
      } else {
        const Coverage coverage = HairCoverage(*hair, *camera);
        hair->SetEnabled(drawn);
        for (auto _ : state) {
          const auto start = std::chrono::steady_clock::now();
          host.Step(1);
          state.SetIterationTime(
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["hair_triangles"] = coverage.triangles;
        const double screen = camera->PixelWidth() * static_cast<double>(camera->PixelHeight());
        state.counters["hair_screens"] = coverage.pixels / screen;
        state.counters["card_screens"] = coverage.cardPixels / screen;
        state.counters["back_screens"] = coverage.backPixels / screen;
      }
      host.Engine().RemovePhaseHook(hook);
    }
  }
  platform::App::SetDataRoot({});
  platform::PlayerPrefs::Reopen();
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_HairFrame)
    ->ArgsProduct({{1, 2, 3, 4}, {1, 0}})
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
