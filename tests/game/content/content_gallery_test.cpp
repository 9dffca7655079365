// The content gallery: renders the head with its brows and hair from the main camera's place,
// each expression, each tool in its working place, the hands, the cream layer and the six
// customers' looks, and writes them as PNGs under the build tree (content_gallery/) to be looked
// at. Also a few golden images of the content, compared tolerantly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/content/level_looks.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/world.h"
#include "tests/game/content/content_scene.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/render/golden_image.h"

namespace game::content {
namespace {

using platform::GameObject;
using platform::Vector3;

std::filesystem::path GalleryFolder() {
  const char* dir = std::getenv("BROWSALON_GALLERY_DIR");
  std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir)
                                             : std::filesystem::current_path() / "content_gallery";
  std::filesystem::create_directories(folder);
  return folder;
}

void Save(const platform::Texture2D& image, const std::string& name) {
  EXPECT_TRUE(platform::testing::WritePngFile(image, GalleryFolder() / (name + ".png")));
}

// How many pixels differ from the background colour: the picture shows something.
int ShownPixels(const platform::Texture2D& image, platform::Color32 background) {
  int shown = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const platform::Color32 c = image.GetPixel32(x, y);
      if (std::abs(c.r - background.r) + std::abs(c.g - background.g) +
              std::abs(c.b - background.b) >
          24)
        ++shown;
    }
  }
  return shown;
}

void SetShape(GameObject* head, const char* shape, float weight) {
  auto* body = head->GetTransform()
                   ->Find("Body")
                   ->GetGameObject()
                   ->GetComponent<platform::SkinnedMeshRenderer>();
  body->SetBlendShapeWeight(body->SharedMesh()->GetBlendShapeIndex(shape), weight);
}

void Dress(GameObject* head, int level) {
  auto* body = head->GetTransform()
                   ->Find("Body")
                   ->GetGameObject()
                   ->GetComponent<platform::SkinnedMeshRenderer>();
  std::vector<platform::Material*> materials = body->GetMaterials();
  materials[0] = platform::Resources::Load<platform::Material>(SkinMaterialPath(level)).Get();
  body->SetMaterials(materials);
  head->GetTransform()
      ->Find("Hair")
      ->GetGameObject()
      ->GetComponent<platform::SkinnedMeshRenderer>()
      ->SetMaterial(platform::Resources::Load<platform::Material>(HairMaterialPath(level)).Get());
  platform::Material* brow =
      platform::Resources::Load<platform::Material>(BrowMaterialPath(level)).Get();
  for (const char* root : {HeadNames::kFinalRight, HeadNames::kFinalLeft, HeadNames::kCullingRight,
                           HeadNames::kCullingLeft}) {
    platform::Transform* r = head->GetTransform()->Find(root);
    for (int i = 0; i < r->ChildCount(); ++i) {
      r->GetChild(i)->GetGameObject()->GetComponent<platform::Renderer>()->SetMaterial(brow);
    }
  }
}

class ContentGalleryTest : public platform::testing::GlTest {
 protected:
  void TearDown() override {
    platform::Resources::UnloadAll();
    GlTest::TearDown();
  }
};

TEST_F(ContentGalleryTest, RendersTheHeadToolsAndLooks) {
  platform::HeadlessHost host({.width = 540, .height = 960});
  testing::ContentStage stage(540, 960);
  GameObject* head = stage.AddHead();
  auto neutral = stage.Shoot();
  Save(*neutral, "head_level1");
  EXPECT_GT(ShownPixels(*neutral, platform::Color32(240, 216, 222, 255)), 540 * 960 / 4);

  const char* shapes[] = {"EyesClosed", "Pain", "Angry", "Happy"};
  for (const char* shape : shapes) {
    SetShape(head, shape, 100);
    Save(*stage.Shoot(), std::string("expression_") + shape);
    SetShape(head, shape, 0);
  }
  for (int level = 2; level <= kLevelLookCount; ++level) {
    Dress(head, level);
    Save(*stage.Shoot(), "head_level" + std::to_string(level));
  }
  Dress(head, 1);

  struct Tool {
    const char* path;
    Vector3 position;
    Vector3 euler;
  };
  const Tool tools[] = {
      {"content/tools/razor", {0.027f, -0.0192f, 0.378f}, {0, 0, 0}},
      {"content/tools/knife", {0.0244f, 0.00235f, 0.374f}, {0, 0, 0}},
      {"content/tools/pencil", {0.0251f, 0.0072f, 0.3742f}, {-160, 0, 0}},
      {"content/tools/sponge", {0.0535f, 0.0072f, 0.3742f}, {0, 0, 0}},
      {"content/tools/guide_pen", {0.02f, 0.004f, 0.382f}, {0, 0, 0}},
  };
  for (const Tool& tool : tools) {
    GameObject* object = stage.AddTool(tool.path, tool.position);
    object->GetTransform()->SetLocalEulerAngles(tool.euler);
    const std::string name = std::filesystem::path(tool.path).filename().string();
    Save(*stage.Shoot(), "tool_" + name);
    platform::DestroyImmediate(object);
  }

  GameObject* hands = stage.AddTool("content/hands", {0.037f, 0.006f, 0.386f});
  hands->GetTransform()->Find("LeftHand")->SetLocalPosition({-0.012f, 0, 0});
  hands->GetTransform()->Find("RightHand")->SetLocalPosition({0.014f, 0, 0});
  Save(*stage.Shoot(), "hands");
  platform::DestroyImmediate(hands);

  GameObject* lines = platform::Instantiate(
      platform::Resources::Load<platform::Template>("content/guide_lines/right").Get(),
      head->GetTransform());
  // The lines draw through their points' world positions (the guide-line view does this in play).
  for (const char* set : {"Normal", "Real"}) {
    platform::Transform* group = lines->GetTransform()->Find(set);
    for (int k = 0; k < group->ChildCount(); ++k) {
      platform::Transform* line = group->GetChild(k);
      std::vector<Vector3> points;
      for (int i = 0; i < line->ChildCount(); ++i) points.push_back(line->GetChild(i)->Position());
      line->GetGameObject()->GetComponent<platform::LineRenderer>()->SetPositions(points);
      if (std::string(set) == "Real") line->GetGameObject()->SetActive(false);
    }
  }
  lines->GetTransform()->Find("Control")->GetGameObject()->SetActive(false);
  Save(*stage.Shoot(), "guide_lines");
  platform::DestroyImmediate(lines);

  GameObject* cream = stage.AddTool("content/cream_layer", {0.0251f, 0.0072f, 0.3742f});
  cream->GetComponent<platform::SkinnedMeshRenderer>()->SetBlendShapeWeight(0, 100);
  Save(*stage.Shoot(), "cream_layer");
}

// Golden images at a small size: the neutral head of level 1, the deepest skin tone with eyes
// closed, and the razor at work.
TEST_F(ContentGalleryTest, MatchesGoldenImages) {
  platform::HeadlessHost host({.width = 180, .height = 320});
  testing::ContentStage stage(180, 320);
  GameObject* head = stage.AddHead();
  EXPECT_TRUE(platform::testing::MatchesGolden(*stage.Shoot(), "content_head_level1", 12, 0.01));
  Dress(head, 6);
  SetShape(head, "EyesClosed", 100);
  EXPECT_TRUE(platform::testing::MatchesGolden(*stage.Shoot(), "content_head_level6_eyes_closed",
                                               12, 0.01));
  stage.AddTool("content/tools/razor", {0.027f, -0.0192f, 0.378f});
  EXPECT_TRUE(platform::testing::MatchesGolden(*stage.Shoot(), "content_razor", 12, 0.01));
}

}  // namespace
}  // namespace game::content
