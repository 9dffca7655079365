// The content gallery: renders the head with its brows and hair from the main camera's place,
// each expression, each tool in its working place, the hands, the cream layer, the twelve
// customers' looks (close and from further back) and each customer's brow before and after the
// work, and writes them as PNGs under the build tree (content_gallery/) to be looked at. Also a
// few golden images of the content, compared tolerantly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/content/level_looks.h"
#include "game/flow/level_data.h"
#include "game/scene/customer_look.h"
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

// The mean change between horizontal neighbours (the sum of the colour channels' differences)
// over the picture's middle: rows 30% to 70% of its height, columns 10% to 90% of its width.
// Smooth skin lit from above changes little along a row; a grain of short vertical streaks
// changes at every streak's side.
float RowGrain(const platform::Texture2D& image) {
  double sum = 0;
  int count = 0;
  for (int y = image.Height() * 3 / 10; y < image.Height() * 7 / 10; ++y) {
    for (int x = image.Width() / 10; x < image.Width() * 9 / 10; ++x) {
      const platform::Color32 a = image.GetPixel32(x, y), b = image.GetPixel32(x + 1, y);
      sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      ++count;
    }
  }
  return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

void SetShape(GameObject* head, const char* shape, float weight) {
  auto* body = head->GetTransform()
                   ->Find("Body")
                   ->GetGameObject()
                   ->GetComponent<platform::SkinnedMeshRenderer>();
  body->SetBlendShapeWeight(body->SharedMesh()->GetBlendShapeIndex(shape), weight);
}

// The level record of customer `level` (record level - 1 of the shipped list).
LevelData Record(int level) {
  LevelConfig::Register();
  const platform::Handle<LevelConfig> config = LevelConfig::Load();
  if (!config || config->LevelDatas.empty()) {
    ADD_FAILURE() << "no level list";
    return {};
  }
  return config->LevelDatas[static_cast<size_t>(level - 1) % config->LevelDatas.size()];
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
      r->GetChild(i)->GetGameObject()->SetActive(true);
      r->GetChild(i)->GetGameObject()->GetComponent<platform::Renderer>()->SetMaterial(brow);
    }
  }
}

// Dresses the head as customer `level` arrives: her materials, hair style and brow state, and
// the level's share of final strands hidden (a fixed draw, as the face model's is seeded).
CustomerLook* Arrive(GameObject* head, int level, std::vector<Vector3>& strayScales) {
  Dress(head, level);
  platform::Transform* root = head->GetTransform();
  auto* look = head->GetComponent<CustomerLook>();
  if (look == nullptr) {
    look = head->AddComponent<CustomerLook>();
    look->Hair = root->Find(HeadNames::kHair)
                     ->GetGameObject()
                     ->GetComponent<platform::SkinnedMeshRenderer>();
    look->StrayRoots = {root->Find(HeadNames::kCullingRight), root->Find(HeadNames::kCullingLeft)};
    look->FinalRoots = {root->Find(HeadNames::kFinalRight), root->Find(HeadNames::kFinalLeft)};
    for (const auto& r : look->StrayRoots)
      for (int i = 0; i < r->ChildCount(); ++i) strayScales.push_back(r->GetChild(i)->LocalScale());
  }
  size_t k = 0;
  for (const auto& r : look->StrayRoots)
    for (int i = 0; i < r->ChildCount(); ++i) r->GetChild(i)->SetLocalScale(strayScales[k++]);
  const LevelData record = Record(level);
  uint32_t random = 12345u + static_cast<uint32_t>(level);
  for (const auto& r : look->FinalRoots) {
    const int hide = static_cast<int>(std::lround(r->ChildCount() * record.EyeBrowRatio));
    for (int hidden = 0; hidden < hide;) {
      random = random * 1664525u + 1013904223u;
      GameObject* strand =
          r->GetChild(static_cast<int>((random >> 8) % r->ChildCount()))->GetGameObject();
      if (!strand->ActiveSelf()) continue;
      strand->SetActive(false);
      ++hidden;
    }
  }
  look->Apply(record);
  return look;
}

// The finished work: the stray hairs shaved off and, in levels with the cream step (which
// reveals the final brow), every final strand in the pigment nearest her brow colour.
void Finish(GameObject* head, int level, platform::Material& pigmentMaterial) {
  for (const char* name : {HeadNames::kCullingRight, HeadNames::kCullingLeft})
    head->GetTransform()->Find(name)->GetGameObject()->SetActive(false);
  const LevelData record = Record(level);
  if (std::find(record.Steps.begin(), record.Steps.end(), GameStep::Cream) == record.Steps.end())
    return;
  const LevelLook& look = LevelLooks()[static_cast<size_t>(level - 1)];
  const Pigment* best = &Pigments()[0];
  for (const Pigment& p : Pigments()) {
    auto d = [&](const Pigment& q) {
      return std::abs(q.color.r - look.browColor.r) + std::abs(q.color.g - look.browColor.g) +
             std::abs(q.color.b - look.browColor.b);
    };
    if (d(p) < d(*best)) best = &p;
  }
  pigmentMaterial.SetMainColor(best->color);
  pigmentMaterial.SetColor("_SColor", best->color);
  for (const char* name : {HeadNames::kFinalRight, HeadNames::kFinalLeft}) {
    platform::Transform* r = head->GetTransform()->Find(name);
    for (int i = 0; i < r->ChildCount(); ++i) {
      r->GetChild(i)->GetGameObject()->SetActive(true);
      r->GetChild(i)->GetGameObject()->GetComponent<platform::Renderer>()->SetMaterial(
          &pigmentMaterial);
    }
  }
}

// Share of the pixels inside a box (x0, y0, x1, y1 as fractions of the picture, y from the
// bottom) that differ between two pictures once both are shrunk to `width` pixels wide.
float ChangedShare(const platform::Texture2D& a, const platform::Texture2D& b, int width, float x0,
                   float y0, float x1, float y1) {
  const int height = width * a.Height() / a.Width();
  int changed = 0, total = 0;
  for (int ty = static_cast<int>(y0 * height); ty < static_cast<int>(y1 * height); ++ty) {
    for (int tx = static_cast<int>(x0 * width); tx < static_cast<int>(x1 * width); ++tx) {
      // The thumbnail's pixel is the mean of the picture's pixels it covers.
      const int sx0 = tx * a.Width() / width, sx1 = (tx + 1) * a.Width() / width;
      const int sy0 = ty * a.Height() / height, sy1 = (ty + 1) * a.Height() / height;
      int sum[2][3] = {};
      for (int y = sy0; y < sy1; ++y) {
        for (int x = sx0; x < sx1; ++x) {
          const platform::Color32 ca = a.GetPixel32(x, y), cb = b.GetPixel32(x, y);
          sum[0][0] += ca.r, sum[0][1] += ca.g, sum[0][2] += ca.b;
          sum[1][0] += cb.r, sum[1][1] += cb.g, sum[1][2] += cb.b;
        }
      }
      const int n = std::max(1, (sx1 - sx0) * (sy1 - sy0));
      const int diff = (std::abs(sum[0][0] - sum[1][0]) + std::abs(sum[0][1] - sum[1][1]) +
                        std::abs(sum[0][2] - sum[1][2])) /
                       n;
      changed += diff > 36 ? 1 : 0;
      ++total;
    }
  }
  return total > 0 ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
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

  // Close-ups where the skin's detail shows: the mouth's outline and the chin a few centimetres
  // away, and the head turned to show its profile and the side of the neck.
  platform::Transform* view = stage.GetCamera()->GetTransform();
  view->SetLocalPosition({0, -0.077f, 0.33f});
  Save(*stage.Shoot(), "closeup_mouth");
  // ...and with the make-up the reveal shows.
  platform::Material* skin = head->GetTransform()
                                 ->Find("Body")
                                 ->GetGameObject()
                                 ->GetComponent<platform::SkinnedMeshRenderer>()
                                 ->GetMaterials()[0];
  skin->SetFloat("_MainTex2Alpha", 1);
  Save(*stage.Shoot(), "closeup_mouth_makeup");
  skin->SetFloat("_MainTex2Alpha", 0);
  // The chin as close, where the skin texture's rows are sparsest on the front of the face: its
  // grain must not stretch into short vertical streaks (they made the rows' neighbours differ
  // 0.43 on average, against 0.19 for the smooth chin).
  view->SetLocalPosition({0, -0.105f, 0.335f});
  auto chin = stage.Shoot();
  Save(*chin, "closeup_chin");
  EXPECT_LT(RowGrain(*chin), 0.3f) << "vertical grain on the chin";
  view->SetLocalPosition({0, -0.03f, -0.02f});
  head->GetTransform()->SetLocalEulerAngles({0, 125, 0});
  Save(*stage.Shoot(), "closeup_side");
  head->GetTransform()->SetLocalEulerAngles({0, 90, 0});
  Save(*stage.Shoot(), "profile");
  head->GetTransform()->SetLocalEulerAngles({0, 180, 0});
  view->SetLocalPosition({0, 0, 0});

  const char* shapes[] = {"EyesClosed", "Pain", "Angry", "Happy"};
  for (const char* shape : shapes) {
    SetShape(head, shape, 100);
    Save(*stage.Shoot(), std::string("expression_") + shape);
    SetShape(head, shape, 0);
  }
  std::vector<Vector3> strayScales;
  for (int level = 1; level <= kLevelLookCount; ++level) {
    Arrive(head, level, strayScales);
    Save(*stage.Shoot(), "head_level" + std::to_string(level));
    // From further back: the whole head, the hair from crown to tips, the cape.
    stage.GetCamera()->GetTransform()->SetLocalPosition({0, -0.02f, -0.22f});
    Save(*stage.Shoot(), "wide_level" + std::to_string(level));
    stage.GetCamera()->GetTransform()->SetLocalPosition({0, 0, 0});
  }
  Dress(head, 1);
  head->GetComponent<CustomerLook>()->Hair->SetSharedMesh(
      platform::Resources::Load<platform::Mesh>("content/meshes/hair").Get());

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

// Each customer's worked brow as she arrives and as her level's work leaves it, from the main
// camera's place: in a thumbnail 160 pixels wide, a large share of the brow's box changes where
// the cream step reveals the final brow (the strands fill in and take the pigment, the strays are
// gone), a smaller one in the shaving-only levels, whose bushy strays stand in tufts (the strays
// alone). The painted strokes of the blade come on top of this in play. The pictures go to the
// gallery.
TEST_F(ContentGalleryTest, TheFinishedBrowDiffersClearlyFromTheStartForEveryCustomer) {
  platform::HeadlessHost host({.width = 540, .height = 960});
  testing::ContentStage stage(540, 960);
  GameObject* head = stage.AddHead();
  std::vector<Vector3> strayScales;
  platform::Material pigment(*platform::Resources::Load<platform::Material>(BrowMaterialPath(1)));
  // The worked brow's box on screen: world x 0.012..0.062, y -0.004..0.013 at z 0.39, seen
  // through a 37 degree vertical field of view on a 9:16 screen.
  const float halfHeight = 0.39f * std::tan(37.0f * 3.14159265f / 360.0f);
  const float halfWidth = halfHeight * 540.0f / 960.0f;
  const float x0 = 0.5f + 0.012f / (2 * halfWidth), x1 = 0.5f + 0.062f / (2 * halfWidth);
  const float y0 = 0.5f + (-0.004f) / (2 * halfHeight), y1 = 0.5f + 0.013f / (2 * halfHeight);
  float least = 1;
  for (int level = 1; level <= kLevelLookCount; ++level) {
    SCOPED_TRACE(LevelLooks()[static_cast<size_t>(level - 1)].customer);
    Arrive(head, level, strayScales);
    // The stray hairs show in levels that shave them (the others start without them).
    const LevelData record = Record(level);
    const bool shaves = std::find(record.Steps.begin(), record.Steps.end(), GameStep::Culling) !=
                        record.Steps.end();
    for (const char* name : {HeadNames::kCullingRight, HeadNames::kCullingLeft})
      head->GetTransform()->Find(name)->GetGameObject()->SetActive(shaves);
    auto before = stage.Shoot();
    Finish(head, level, pigment);
    auto after = stage.Shoot();
    Save(*before, "brow_before_level" + std::to_string(level));
    Save(*after, "brow_after_level" + std::to_string(level));
    const float share = ChangedShare(*before, *after, 160, x0, y0, x1, y1);
    least = std::min(least, share);
    // Levels that reveal the final brow change most; the shaving-only ones by their strays.
    const bool reveals =
        std::find(record.Steps.begin(), record.Steps.end(), GameStep::Cream) != record.Steps.end();
    EXPECT_GT(share, reveals ? 0.25f : 0.15f) << "the brow's box barely changed";
    std::printf("brow change, level %d: %.0f%% of the brow's box in a 160 px thumbnail\n", level,
                share * 100);
  }
  std::printf("least brow change over the customers: %.0f%%\n", least * 100);
}

// Golden images at a small size: the neutral head of level 1, the deepest skin tone with eyes
// closed and her hair drawn back into a bun, and the razor at work.
TEST_F(ContentGalleryTest, MatchesGoldenImages) {
  platform::HeadlessHost host({.width = 180, .height = 320});
  testing::ContentStage stage(180, 320);
  GameObject* head = stage.AddHead();
  EXPECT_TRUE(platform::testing::MatchesGolden(*stage.Shoot(), "content_head_level1", 12, 0.01));
  Dress(head, 6);
  head->GetTransform()
      ->Find(HeadNames::kHair)
      ->GetGameObject()
      ->GetComponent<platform::SkinnedMeshRenderer>()
      ->SetSharedMesh(
          platform::Resources::Load<platform::Mesh>(HairMeshPath(LevelLooks()[5].hairStyle)).Get());
  SetShape(head, "EyesClosed", 100);
  EXPECT_TRUE(platform::testing::MatchesGolden(*stage.Shoot(), "content_head_level6_eyes_closed",
                                               12, 0.01));
  stage.AddTool("content/tools/razor", {0.027f, -0.0192f, 0.378f});
  EXPECT_TRUE(platform::testing::MatchesGolden(*stage.Shoot(), "content_razor", 12, 0.01));
}

}  // namespace
}  // namespace game::content
