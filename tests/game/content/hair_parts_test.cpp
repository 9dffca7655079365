// The hair mesh leaves out the parts no camera sees (behind the skull, the inner shell under the
// outer one) and is drawn one-sided, with copies wound the other way where its back may show:
// every style, drawn on the head from the places the game looks from, with the head turned
// either way, shows the same picture as the mesh with every part drawn on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "game/content/hair_generator.h"
#include "game/content/level_looks.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "tests/game/content/content_scene.h"
#include "tests/platform/render/gl_test_support.h"

namespace game::content {
namespace {

using platform::Vector3;

class HairPartsTest : public platform::testing::GlTest {
 protected:
  void TearDown() override {
    platform::Resources::UnloadAll();
    GlTest::TearDown();
  }
};

// Pixels whose channels differ by more than a rounding step.
int DifferentPixels(const platform::Texture2D& a, const platform::Texture2D& b) {
  int different = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const platform::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 3) ++different;
    }
  }
  return different;
}

// A mesh's triangles, a copy of one wound the other way (the same corners) counted once.
size_t DistinctTriangles(const platform::Mesh& mesh) {
  std::set<std::array<std::tuple<float, float, float>, 3>> triangles;
  const std::vector<int>& indices = mesh.GetTriangles(0);
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    std::array<std::tuple<float, float, float>, 3> corners;
    for (size_t k = 0; k < 3; ++k) {
      const Vector3 p = mesh.Vertices()[static_cast<size_t>(indices[t + k])];
      corners[k] = {p.x, p.y, p.z};
    }
    std::sort(corners.begin(), corners.end());
    triangles.insert(corners);
  }
  return triangles.size();
}

TEST_F(HairPartsTest, LeavingOutTheHiddenPartsChangesNoPicture) {
  platform::HeadlessHost host({.width = 270, .height = 480});
  testing::ContentStage stage(270, 480);
  platform::GameObject* head = stage.AddHead();
  auto* hair = head->GetTransform()
                   ->Find(HeadNames::kHair)
                   ->GetGameObject()
                   ->GetComponent<platform::SkinnedMeshRenderer>();
  platform::Mesh* const wornMesh = hair->SharedMesh();
  // The main camera, a step's closer one off to the worked brow's side, and a photo's, pulled
  // back and lifted a little.
  const Vector3 eyes[] = {{0, 0, 0}, {0.024f, 0.003f, 0.15f}, {0, 0.0075f, -0.5f}};
  const struct {
    HairStyle style;
    int level;  // a customer wearing it, for her hair's material
  } styles[] = {
      {HairStyle::Bob, 1}, {HairStyle::Long, 2}, {HairStyle::Bun, 3}, {HairStyle::Curls, 4}};
  for (const auto& [style, level] : styles) {
    ASSERT_EQ(LevelLooks()[static_cast<size_t>(level - 1)].hairStyle, style);
    platform::Material* worn =
        platform::Resources::Load<platform::Material>(HairMaterialPath(level)).Get();
    platform::Material twoSided(*worn);
    twoSided.SetShader(platform::Shader::Find("BrowSalon/HairTwoSided"));
    const auto seen = BuildHairMesh(style, HairParts::Seen);
    const auto all = BuildHairMesh(style, HairParts::All);
    // Something is left out, or the test shows nothing.
    EXPECT_LT(DistinctTriangles(*seen) * 10, DistinctTriangles(*all) * 9) << ToText(style);
    for (float yaw : {174.0f, 180.0f, 186.0f}) {
      head->GetTransform()->SetLocalEulerAngles({0, yaw, 0});
      for (const Vector3& eye : eyes) {
        stage.GetCamera()->GetTransform()->SetLocalPosition(eye);
        hair->SetSharedMesh(all.get());
        hair->SetMaterial(&twoSided);
        const auto expected = stage.Shoot();
        hair->SetSharedMesh(seen.get());
        hair->SetMaterial(worn);
        const auto shot = stage.Shoot();
        EXPECT_LE(DifferentPixels(*expected, *shot), 2)
            << ToText(style) << " at yaw " << yaw << " from " << eye.x << ", " << eye.y << ", "
            << eye.z;
      }
    }
    hair->SetSharedMesh(wornMesh);
  }
}

}  // namespace
}  // namespace game::content
