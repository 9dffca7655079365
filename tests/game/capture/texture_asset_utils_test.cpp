#include "game/capture/texture_asset_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/capture/texture_tool.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/texture_request.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/storage/atomic_file.h"
#include "platform/time/time.h"
#include "tests/platform/support/temp_folder.h"

namespace game {

class TextureAssetUtilsTestAccess {
 public:
  static std::string FullPath(const std::string& name) {
    return TextureAssetUtils::GetSaveFoodDesignFullPath(name);
  }
};

namespace {

namespace fs = std::filesystem;

class Runner : public platform::Behaviour {};

class TextureAssetUtilsTest : public ::testing::Test {
 protected:
  TextureAssetUtilsTest() {
    platform::App::SetDataRoot(folder_.Path());
    // Loads finish inside the request's send, so frames count the same on every run.
    platform::TextureRequest::SetLoadInline(true);
    runner_ = platform::GameObject::Create("runner")->AddComponent<Runner>();
  }
  ~TextureAssetUtilsTest() override {
    platform::TextureRequest::SetLoadInline(false);
    platform::App::SetDataRoot({});
  }

  fs::path PhotoFolder() const { return platform::App::PersistentDataPath() / "KORVAL"; }

  platform::testing::TempFolder folder_;
  platform::HeadlessHost host_;
  Runner* runner_;
};

TEST_F(TextureAssetUtilsTest, SavingWritesNamePngAndMakesTheFolderOnFirstUse) {
  EXPECT_FALSE(fs::exists(PhotoFolder()));
  auto photo = TextureTool::Create(4, 3, platform::Color(1, 0, 0, 1));
  TextureAssetUtils::SavePhoto(*photo, "a");
  EXPECT_TRUE(fs::exists(PhotoFolder() / "a.png"));
  EXPECT_EQ(TextureAssetUtils::GetTexturePath("a"), (PhotoFolder() / "a.png").string());
}

TEST_F(TextureAssetUtilsTest, DeletingUsesTheNameAsStoredWithItsExtension) {
  auto photo = TextureTool::Create(4, 3, platform::Color(1, 0, 0, 1));
  TextureAssetUtils::SavePhoto(*photo, "a");
  TextureAssetUtils::DeletePhoto("a");
  EXPECT_TRUE(fs::exists(PhotoFolder() / "a.png"));
  TextureAssetUtils::DeletePhoto("a.png");
  EXPECT_FALSE(fs::exists(PhotoFolder() / "a.png"));
  TextureAssetUtils::DeletePhoto("a.png");
  TextureAssetUtils::DeletePhoto("");
}

TEST_F(TextureAssetUtilsTest, EmptyAndFolderEscapingNamesGiveTheEmptyPath) {
  EXPECT_EQ(TextureAssetUtilsTestAccess::FullPath(""), "");
  platform::LogCapture capture;
  EXPECT_EQ(TextureAssetUtilsTestAccess::FullPath("../preferences.json"), "");
  EXPECT_EQ(TextureAssetUtils::GetTexturePath("../../x"), "");
  auto photo = TextureTool::Create(1, 1, platform::Color(1, 0, 0, 1));
  TextureAssetUtils::SavePhoto(*photo, "../outside");
  EXPECT_FALSE(fs::exists(platform::App::PersistentDataPath() / "outside.png"));
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 3);
}

TEST_F(TextureAssetUtilsTest, LoadingASavedPhotoCallsBackOnceAtTheEndOfAFrame) {
  auto photo = TextureTool::Create(5, 7, platform::Color(0, 1, 0, 1));
  TextureAssetUtils::SavePhoto(*photo, "after");
  int calls = 0;
  std::unique_ptr<platform::Texture2D> loaded;
  runner_->StartRoutine(
      TextureAssetUtils::LoadTextrue("after", [&](std::unique_ptr<platform::Texture2D> texture) {
        ++calls;
        loaded = std::move(texture);
      }));
  EXPECT_EQ(calls, 0);  // never inside the call
  // The completed request is noticed in the next frame's routine phase; the callback runs at
  // that frame's end.
  const uint64_t start = platform::Time::FrameCount();
  ASSERT_TRUE(host_.StepUntil([&] { return calls > 0; }, 10));
  EXPECT_EQ(platform::Time::FrameCount(), start + 1);
  host_.Step(5);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 5);
  EXPECT_EQ(loaded->Height(), 7);
  EXPECT_EQ(loaded->GetPixel32(2, 3), platform::Color32(0, 255, 0, 255));
}

TEST_F(TextureAssetUtilsTest, LoadingAMissingOrCorruptPhotoNeverCallsBack) {
  fs::create_directories(PhotoFolder());
  platform::WriteFileAtomically(PhotoFolder() / "broken.png", "\x89PNG not really");
  int calls = 0;
  for (const char* name : {"missing", "broken"}) {
    runner_->StartRoutine(TextureAssetUtils::LoadTextrue(
        name, [&](std::unique_ptr<platform::Texture2D>) { ++calls; }));
  }
  host_.Step(30);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
