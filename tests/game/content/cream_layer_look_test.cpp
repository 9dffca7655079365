// The cream layer as the cream step shows it over the head: before any work the whole layer is a
// pale veil that the skin shows through, and each sculpt makes the parts it built up solid cream
// while the rest stays a veil.
#include <gtest/gtest.h>

#include <memory>

#include "game/content/cream_layer_generator.h"
#include "game/sculpt/sculptable_mesh.h"
#include "platform/resources/resources.h"
#include "tests/game/content/content_scene.h"
#include "tests/platform/render/gl_test_support.h"

namespace game::content {
namespace {

using platform::Vector3;

class CreamLayerLookTest : public platform::testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    stage_ = std::make_unique<testing::ContentStage>(kWidth, kHeight);
  }
  void TearDown() override {
    stage_.reset();
    platform::Resources::UnloadAll();
    GlTest::TearDown();
  }

  // The summed channels of the 3x3 pixels around where `vertex` of the layer shows.
  int Brightness(const platform::Texture2D& shot, size_t vertex) const {
    const Vector3 world = layer_->GetTransform()->TransformPoint(layer_->GetVertices()[vertex]);
    const Vector3 screen = stage_->GetCamera()->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    EXPECT_TRUE(x > 0 && y > 0 && x + 1 < kWidth && y + 1 < kHeight) << "vertex " << vertex;
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const platform::Color32 c = shot.GetPixel32(x + dx, y + dy);
        sum += c.r + c.g + c.b;
      }
    }
    return sum / 9;
  }

  static constexpr int kWidth = 270, kHeight = 480;
  // The layer's grid is 45 vertices along the brow by 15 across it: the middle of its middle
  // row, and a vertex of that row near the brow's inner end.
  static constexpr size_t kMiddle = 7 * 45 + 22, kInner = 7 * 45 + 6;
  platform::HeadlessHost host_{{.width = kWidth, .height = kHeight}};
  std::unique_ptr<testing::ContentStage> stage_;
  SculptableMesh* layer_ = nullptr;
};

TEST_F(CreamLayerLookTest, TheLayerIsAVeilWhereThinAndSolidWhereBuiltUp) {
  stage_->AddHead();
  platform::GameObject* cream = stage_->AddTool(
      "content/cream_layer", {CreamLayout::kEntryX, CreamLayout::kEntryY, CreamLayout::kEntryZ});
  layer_ = cream->AddComponent<SculptableMesh>();
  layer_->Prepare();
  ASSERT_TRUE(layer_->IsPrepared());
  cream->SetActive(false);
  const auto skin = stage_->Shoot();
  cream->SetActive(true);
  const auto veil = stage_->Shoot();

  // A brush small enough to leave the middle alone builds the inner end up to full.
  const Vector3 inner = layer_->GetTransform()->TransformPoint(layer_->GetVertices()[kInner]);
  for (int i = 0; i < 8; ++i) layer_->ModifyMesh(inner, 0.05f, 1.0f, false);
  ASSERT_NEAR(layer_->GetWeights()[kInner], 1.0f, 1e-6f);
  ASSERT_EQ(layer_->GetWeights()[kMiddle], 0.0f);
  const auto built = stage_->Shoot();

  for (size_t vertex : {kMiddle, kInner}) {
    const int onSkin = Brightness(*skin, vertex), thin = Brightness(*veil, vertex);
    EXPECT_GT(thin, onSkin + 12) << "the veil shows over the skin at vertex " << vertex;
    EXPECT_LT(thin, onSkin + 120) << "the skin shows through the veil at vertex " << vertex;
  }
  EXPECT_GT(Brightness(*built, kInner), Brightness(*veil, kInner) + 40);
  EXPECT_NEAR(Brightness(*built, kMiddle), Brightness(*veil, kMiddle), 6);
}

}  // namespace
}  // namespace game::content
