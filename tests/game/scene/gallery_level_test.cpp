// The gallery in whole levels played by the built-in player: two finished customers give two
// pairs on disk, shown newest first from the result popup's gallery button, and still there
// after the scene is built again (a restart). A tap shows the pair large and "Save picture"
// writes it into the pictures folder; a long press asks before deleting; a corrupt photo shows
// a placeholder, is left out of the count and is named in one warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/capture/texture_asset_utils.h"
#include "game/scene/gallery_panel.h"
#include "game/scene/gallery_recorder.h"
#include "game/scene/gallery_store.h"
#include "game/scene/rating_hud.h"
#include "game/steps/result_rating_view.h"
#include "game/ui/common_button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "tests/game/scene/home_test_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class GalleryLevelTest : public testing::HomeLevelTest {
 protected:
  GalleryLevelTest() { setenv("XDG_PICTURES_DIR", (folder.Path() / "pictures").c_str(), 1); }
  ~GalleryLevelTest() override { unsetenv("XDG_PICTURES_DIR"); }

  // Steps until every cell's thumbnail has loaded (or failed).
  bool WaitForThumbnails(const GalleryPanel& gallery) {
    for (int i = 0; i < 120; ++i) {
      bool all = true;
      for (const auto& cell : gallery.Cells()) all = all && cell.loaded;
      if (all) return true;
      Step();
    }
    return false;
  }

  static const GalleryPanel::Cell* CellOf(const GalleryPanel& gallery, int level) {
    for (const auto& cell : gallery.Cells()) {
      if (cell.level == level) return &cell;
    }
    return nullptr;
  }

  // The star pictures a cell shows, and how many of them are lit.
  static int StarsShown(const GalleryPanel::Cell& cell) {
    int shown = 0;
    for (const platform::Transform* child : cell.object->GetTransform()->Children()) {
      if (child->GetGameObject()->Name().rfind("Star ", 0) == 0) ++shown;
    }
    return shown;
  }
  static int EarnedStars(const GalleryPanel::Cell& cell) {
    int earned = 0;
    for (const platform::Transform* child : cell.object->GetTransform()->Children()) {
      const auto* image = child->GetGameObject()->GetComponent<platform::Image>();
      if (image != nullptr && child->GetGameObject()->Name().rfind("Star ", 0) == 0 &&
          image->GetColor() == ResultRatingView::kEarned)
        ++earned;
    }
    return earned;
  }

  void LongPress(const platform::GameObject* ui) {
    const platform::Vector3 at = ui->GetTransform()->Position();
    pointer.Down({at.x, at.y});
    Step(75);  // beyond the one-second threshold and the three frames after it
    pointer.Up({at.x, at.y});
    Step();
  }
};

TEST_F(GalleryLevelTest, TwoCustomersShowNewestFirstAndSurviveARestart) {
  LevelManager::SetLevel(4);
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  ASSERT_TRUE(PlayToResult()) << "level 4 did not reach its result";
  ASSERT_TRUE(CurrentRating());
  const int firstStars = CurrentRating()->stars;
  const int32_t second = SameListAfter(4);
  ASSERT_TRUE(PlayIntoLevel(second));
  ASSERT_TRUE(PlayToResult()) << "level " << second << " did not reach its result";
  ASSERT_TRUE(CurrentRating());
  const int secondStars = CurrentRating()->stars;
  Step(GalleryRecorder::kWriteFrames + 1);  // the pair is encoded away from the frames
  EXPECT_EQ(GalleryStore::Levels(), (std::vector<int>{second, 4}));
  for (int level : {4, second}) {
    for (bool after : {false, true}) {
      EXPECT_TRUE(fs::is_regular_file(
          TextureAssetUtils::GetTexturePath(GalleryStore::PhotoName(level, after))))
          << GalleryStore::PhotoName(level, after);
    }
  }

  // The gallery button on the result (once it has popped up) opens the grid, newest first,
  // with both thumbnails.
  Step(60);
  GalleryPanel* gallery = GalleryPanel::Instance();
  ASSERT_NE(gallery, nullptr);
  Tap(gallery->openButton->GetGameObject());
  ASSERT_TRUE(gallery->IsOpen());
  ASSERT_EQ(gallery->Cells().size(), 2u);
  EXPECT_EQ(gallery->Cells()[0].level, second);
  EXPECT_EQ(gallery->Cells()[1].level, 4);
  ASSERT_TRUE(WaitForThumbnails(*gallery));
  EXPECT_EQ(gallery->Count(), 2);
  EXPECT_EQ(gallery->countText->GetText(), "2");
  for (const auto& cell : gallery->Cells()) {
    EXPECT_NE(cell.photo->GetTexture(), nullptr) << "customer " << cell.level;
  }
  // Each cell shows its level and the stars that level was rated with.
  EXPECT_EQ(EarnedStars(gallery->Cells()[0]), secondStars);
  EXPECT_EQ(EarnedStars(gallery->Cells()[1]), firstStars);
  EXPECT_EQ(StarsShown(gallery->Cells()[0]), 3);

  // A long press asks first; keeping deletes nothing.
  LongPress(gallery->Cells()[1].object.Get());
  EXPECT_EQ(gallery->PendingDelete(), 4);
  ASSERT_TRUE(gallery->confirm->ActiveInHierarchy());
  Tap(gallery->keepButton->GetGameObject());
  EXPECT_FALSE(gallery->confirm->ActiveInHierarchy());
  EXPECT_EQ(GalleryStore::Levels().size(), 2u);

  // A tap shows the pair large; "Save picture" writes both side by side and says where.
  Tap(gallery->Cells()[0].object.Get());
  EXPECT_EQ(gallery->DetailLevel(), second);
  Step(10);
  ASSERT_NE(gallery->detailBefore->GetTexture(), nullptr);
  ASSERT_NE(gallery->detailAfter->GetTexture(), nullptr);
  Tap(gallery->saveButton->GetGameObject());
  const fs::path picture =
      folder.Path() / "pictures" / ("browsalon_customer" + std::to_string(second) + ".png");
  EXPECT_TRUE(fs::is_regular_file(picture));
  EXPECT_NE(gallery->savedText->GetText().find(picture.string()), std::string::npos)
      << gallery->savedText->GetText();
  Tap(gallery->detailCloseButton->GetGameObject());
  Tap(gallery->closeButton->GetGameObject());
  EXPECT_FALSE(gallery->IsOpen());

  // A restart: the scene built again finds both customers on disk. The first one's stars are
  // gone, as for a customer kept before ratings existed: its cell shows none.
  fs::remove(TextureAssetUtils::GetTexturePath("customer4_stars.txt"));
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  Step(2);
  gallery = GalleryPanel::Instance();
  ASSERT_NE(gallery, nullptr);
  gallery->Open();
  ASSERT_EQ(gallery->Cells().size(), 2u);
  ASSERT_TRUE(WaitForThumbnails(*gallery));
  EXPECT_EQ(gallery->Count(), 2);
  EXPECT_EQ(StarsShown(*CellOf(*gallery, 4)), 0);
  EXPECT_EQ(EarnedStars(*CellOf(*gallery, second)), secondStars);

  // A corrupt photo: a placeholder, out of the count, one warning however often it shows.
  gallery->Close();
  {
    std::ofstream(TextureAssetUtils::GetTexturePath(GalleryStore::PhotoName(4, true)),
                  std::ios::binary | std::ios::trunc)
        << "not a picture";
  }
  const int warningsBefore = log.Count(platform::LogLevel::Warning);
  for (int round = 0; round < 2; ++round) {
    gallery->Open();
    ASSERT_TRUE(WaitForThumbnails(*gallery));
    EXPECT_EQ(gallery->Count(), 1);
    EXPECT_EQ(gallery->countText->GetText(), "1");
    ASSERT_EQ(gallery->Cells().size(), 2u);
    const GalleryPanel::Cell* broken = CellOf(*gallery, 4);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->broken);
    EXPECT_EQ(broken->photo->GetTexture(), nullptr);
    EXPECT_FALSE(CellOf(*gallery, second)->broken);
    gallery->Close();
  }
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), warningsBefore + 1);

  // A long press and yes deletes the customer's files.
  gallery->Open();
  ASSERT_TRUE(WaitForThumbnails(*gallery));
  ASSERT_NE(CellOf(*gallery, 4), nullptr);
  LongPress(CellOf(*gallery, 4)->object.Get());
  Tap(gallery->deleteButton->GetGameObject());
  EXPECT_EQ(GalleryStore::Levels(), (std::vector<int>{second}));
  EXPECT_EQ(gallery->Cells().size(), 1u);
  ExpectNoErrors();
}

}  // namespace
}  // namespace game
