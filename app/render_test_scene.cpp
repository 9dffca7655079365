/*
 * Builds a small world from fixed numbers: a camera, a light, a deformed head mesh and a tapering
 * line. Build first makes the holder for the mesh, texture and materials, then the game objects,
 * whose components receive plain pointers into that holder. The mesh gets its blend shape and the
 * texture its pixels before the head's renderer is given either.
 */
#include "app/render_test_scene.h"

#include <cmath>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/primitives.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"

namespace app {

using namespace platform;

// Members are destroyed in reverse order, so the skin material goes before the texture it was
// pointed at.
struct RenderTestScene::Assets {
  std::unique_ptr<Mesh> head;
  std::unique_ptr<Texture2D> skinTexture;
  std::unique_ptr<Material> skin;
  std::unique_ptr<Material> line;
};

RenderTestScene::RenderTestScene() : assets_(std::make_unique<Assets>()) {}
// Defined here because deleting the assets needs their complete type, which the header only
// declares.
RenderTestScene::~RenderTestScene() = default;

std::unique_ptr<RenderTestScene> RenderTestScene::Build() {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<RenderTestScene> scene(new RenderTestScene());
  Assets& a = *scene->assets_;

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->GetTransform()->SetPosition({0, 0.15f, -5.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetMainTagged(true);
  camera->SetFieldOfView(45);
  camera->SetBackgroundColor(Color(0.93f, 0.9f, 0.88f, 1));

  GameObject* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({30, -35, 0});
  sun->AddComponent<Light>()->SetIntensity(0.85f);

  // A head-like sphere: freckled warm skin, its upper half swollen by the blend shape.
  a.head = Primitives::Sphere(0.7f, 64, 32);
  std::vector<Vector3> deltas;
  for (const Vector3& v : a.head->Vertices()) {
    // Vertices at or below y 0 get a zero delta but still an entry, keeping deltas index-aligned
    // with the vertices. At y 0.5 the rise is 0.45 * 0.5 = 0.225.
    const float up = std::max(v.y, 0.0f);
    deltas.push_back(Vector3(v.x * 0.35f, 0.45f, v.z * 0.35f) * up);
  }
  a.head->AddBlendShapeFrame("swell", 100, deltas, {}, {});
  a.skinTexture = Texture2D::Create(128, 64, TextureFormat::RGB24, true, "freckles");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Matches lie 37 texels apart in a row and shift by 14 per row: row 21 has them at x 35, 72
      // and 109.
      const bool freckle = ((x * 7 + y * 13) % 37 == 0) && y > 20 && y < 44;
      a.skinTexture->SetPixel32(
          x, y, freckle ? Color32(196, 132, 100, 255) : Color32(240, 200, 176, 255));
    }
  }
  a.skinTexture->Apply();
  a.skin = std::make_unique<Material>(Shader::Find("BrowSalon/Skin"), "skin");
  a.skin->SetMainTexture(a.skinTexture.get());
  GameObject* head = GameObject::Create("Head");
  head->GetTransform()->SetEulerAngles({0, 20, 0});
  auto* renderer = head->AddComponent<SkinnedMeshRenderer>();
  renderer->SetSharedMesh(a.head.get());
  renderer->SetMaterial(a.skin.get());
  renderer->SetBlendShapeWeight(0, 60);

  // A guide line arcing in front of the head.
  a.line = std::make_unique<Material>(Shader::Find("BrowSalon/Sprite"), "guide line");
  GameObject* lineObject = GameObject::Create("Guide Line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  std::vector<Vector3> points;
  for (int i = 0; i <= 24; ++i) {
    // Runs from -1.2 to 1.2 over 25 points; i = 12 gives t = 0 and the point (0, 0.55, -0.8).
    const float t = -1.2f + 2.4f * i / 24.0f;
    points.push_back({0.95f * std::sin(t), 0.75f * std::cos(t) - 0.2f, -0.8f});
  }
  line->SetPositions(points);
  line->SetStartWidth(0.05f);
  line->SetEndWidth(0.02f);
  line->SetStartColor(Color(0.45f, 0.25f, 0.15f, 1));
  line->SetEndColor(Color(0.85f, 0.4f, 0.5f, 1));
  line->SetMaterial(a.line.get());
  return scene;
}

}  // namespace app
