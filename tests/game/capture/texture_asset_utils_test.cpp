#include "game/capture/texture_asset_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/capture/texture_tool.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/texture_request.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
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

// Awaits the loader for each name in turn and logs what arrives and when it goes on; every
// callback holds a handle of its owner, a share of the log and a name, as a panel's callbacks
// do. Each load is named before it is awaited: a lambda inside the co_await statement itself
// would be destroyed twice by GCC 12 (scripts/check-routines).
platform::Routine LoadInTurn(std::vector<std::string> names,
                             std::shared_ptr<std::vector<std::string>> log,
                             platform::Handle<platform::Behaviour> owner) {
  for (const std::string& name : names) {
    platform::Routine load = TextureAssetUtils::LoadTextrue(
        name, [log, owner, name](std::unique_ptr<platform::Texture2D> texture) {
          if (owner) log->push_back(name + " " + std::to_string(texture->Width()));
        });
    co_await std::move(load);
    log->push_back("after " + name);
  }
}

TEST_F(TextureAssetUtilsTest, ARoutineAwaitsTheLoaderPhotoAfterPhoto) {
  for (int width : {3, 5}) {
    auto photo = TextureTool::Create(width, 2, platform::Color(0, 0, 1, 1));
    TextureAssetUtils::SavePhoto(*photo, "p" + std::to_string(width));
  }
  auto log = std::make_shared<std::vector<std::string>>();
  const platform::RoutineHandle routine =
      runner_->StartRoutine(LoadInTurn({"p3", "missing", "p5", "p3"}, log, runner_));
  ASSERT_TRUE(host_.StepUntil(
      [&] { return !platform::World::Current()->Routines().IsRunning(routine); }, 60));
  EXPECT_EQ(*log, (std::vector<std::string>{"p3 3", "after p3", "after missing", "p5 5", "after p5",
                                            "p3 3", "after p3"}));
  // The callbacks' captures are gone with the loads, each released once.
  EXPECT_EQ(log.use_count(), 1);
}

}  // namespace
}  // namespace game
