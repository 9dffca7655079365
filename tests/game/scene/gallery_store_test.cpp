// The gallery's files: pairs named by level, the newest 60 kept, the pictures folder chosen
// from the environment and created when missing, and the side-by-side picture.
#include "game/scene/gallery_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/capture/texture_asset_utils.h"
#include "game/scene/gallery_pair_save.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/render/texture2d.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<platform::Texture2D> Filled(int width, int height, platform::Color32 color) {
  auto texture = platform::Texture2D::Create(width, height, platform::TextureFormat::RGB24, false);
  std::vector<platform::Color32> pixels(static_cast<size_t>(width * height), color);
  texture->SetPixels32(pixels);
  return texture;
}

class GalleryStoreTest : public ::testing::Test {
 protected:
  GalleryStoreTest() { platform::App::SetDataRoot(folder.Path() / "data"); }
  ~GalleryStoreTest() override {
    platform::App::SetDataRoot({});
    unsetenv("XDG_PICTURES_DIR");
  }
  platform::testing::TempFolder folder;
};

TEST_F(GalleryStoreTest, KeepsTheNewestSixtyPairs) {
  const auto before = Filled(4, 4, {10, 20, 30, 255});
  const auto after = Filled(4, 4, {200, 100, 50, 255});
  for (int level = 1; level <= GalleryStore::kKeep + 2; ++level)
    GalleryStore::SavePair(level, *before, *after);
  const std::vector<int> levels = GalleryStore::Levels();
  ASSERT_EQ(levels.size(), static_cast<size_t>(GalleryStore::kKeep));
  EXPECT_EQ(levels.front(), GalleryStore::kKeep + 2);
  EXPECT_EQ(levels.back(), 3);
  for (int gone : {1, 2}) {
    for (bool isAfter : {false, true}) {
      EXPECT_FALSE(
          fs::exists(TextureAssetUtils::GetTexturePath(GalleryStore::PhotoName(gone, isAfter))));
    }
  }
  // Played again, a level replaces its pair and becomes the newest.
  GalleryStore::SavePair(10, *before, *after);
  EXPECT_EQ(GalleryStore::Levels().front(), 10);
  EXPECT_EQ(GalleryStore::Levels().size(), static_cast<size_t>(GalleryStore::kKeep));
}

// A pair saved away from the frame writes the very files SavePair writes, from copies (the
// textures may go at once), whether finished or dropped unfinished.
TEST_F(GalleryStoreTest, APairEncodedAwayFromTheFrameWritesWhatSavePairWrites) {
  auto before = Filled(8, 6, {10, 20, 30, 255});
  auto after = Filled(8, 6, {200, 100, 50, 255});
  GalleryStore::SavePair(1, *before, *after, 2);
  GalleryPairSave finished(2, *before, *after, 3);
  { GalleryPairSave dropped(3, *before, *after, 1); }
  before.reset();
  after.reset();
  EXPECT_FALSE(finished.Finished());
  finished.Finish();
  EXPECT_TRUE(finished.Finished());
  EXPECT_TRUE(finished.Encoded());
  auto bytes = [](int level, bool isAfter) {
    std::ifstream in(TextureAssetUtils::GetTexturePath(GalleryStore::PhotoName(level, isAfter)),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (bool isAfter : {false, true}) {
    ASSERT_FALSE(bytes(1, isAfter).empty());
    EXPECT_EQ(bytes(2, isAfter), bytes(1, isAfter));
    EXPECT_EQ(bytes(3, isAfter), bytes(1, isAfter));
  }
  EXPECT_EQ(GalleryStore::Stars(2), 3);
  EXPECT_EQ(GalleryStore::Stars(3), 1);
}

// Each pair keeps its stars: replaced when the level is played again, none for a pair saved
// unrated or before ratings existed, deleted with the pair and with the pairs pruned; a damaged
// stars file reads as none with one warning.
TEST_F(GalleryStoreTest, KeepsEachPairsStarsAndReadsMissingOrDamagedOnesAsNone) {
  const auto photo = Filled(4, 4, {10, 20, 30, 255});
  GalleryStore::SavePair(1, *photo, *photo, 2);
  GalleryStore::SavePair(2, *photo, *photo);
  GalleryStore::SavePair(3, *photo, *photo, 3);
  EXPECT_EQ(GalleryStore::Stars(1), 2);
  EXPECT_EQ(GalleryStore::Stars(2), 0);
  EXPECT_EQ(GalleryStore::Stars(3), 3);
  EXPECT_EQ(GalleryStore::Stars(4), 0) << "no pair at all";
  GalleryStore::SavePair(1, *photo, *photo, 1);
  EXPECT_EQ(GalleryStore::Stars(1), 1);
  GalleryStore::SavePair(3, *photo, *photo, 0);
  EXPECT_EQ(GalleryStore::Stars(3), 0) << "an unrated play keeps no stars of an earlier one";
  GalleryStore::DeletePair(1);
  EXPECT_EQ(GalleryStore::Stars(1), 0);
  GalleryStore::SavePair(5, *photo, *photo, 2);
  GalleryStore::Prune(0);
  EXPECT_EQ(GalleryStore::Stars(5), 0);
  EXPECT_TRUE(GalleryStore::Levels().empty());

  GalleryStore::SavePair(6, *photo, *photo, 2);
  const fs::path stars = TextureAssetUtils::GetTexturePath("customer6_stars.txt");
  for (const char* damaged : {"7\n", "", "two\n"}) {
    std::ofstream(stars, std::ios::trunc) << damaged;
    platform::LogCapture log;
    EXPECT_EQ(GalleryStore::Stars(6), 0) << damaged;
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1) << damaged;
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, stars.string())) << damaged;
  }
}

TEST_F(GalleryStoreTest, SavesThePairSideBySideIntoAPicturesFolderItCreates) {
  const fs::path pictures = folder.Path() / "nested" / "Pictures";
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  EXPECT_EQ(GalleryStore::PicturesFolder(), pictures);
  const auto before = Filled(3, 4, {255, 0, 0, 255});
  const auto after = Filled(2, 2, {0, 0, 255, 255});
  const fs::path written = GalleryStore::SaveSideBySide(7, *before, *after);
  EXPECT_EQ(written, pictures / "browsalon_customer7.png");
  EXPECT_TRUE(fs::is_regular_file(written));
  const auto combined = GalleryStore::Combine(*before, *after);
  ASSERT_NE(combined, nullptr);
  EXPECT_EQ(combined->Height(), 4);
  EXPECT_EQ(combined->Width(), 3 + 8 + 2);
  EXPECT_EQ(combined->GetPixel32(0, 0).r, 255);
  EXPECT_EQ(combined->GetPixel32(11, 1).b, 255);  // the shorter photo is centred
  EXPECT_EQ(combined->GetPixel32(11, 0).r, 255);  // on white
  EXPECT_EQ(combined->GetPixel32(11, 0).g, 255);

  unsetenv("XDG_PICTURES_DIR");
  setenv("HOME", folder.Path().c_str(), 1);
  EXPECT_EQ(GalleryStore::PicturesFolder(), folder.Path() / "Pictures");
}

}  // namespace
}  // namespace game
