// A small fixture for whole-level tests of the HUD's own panels (settings, gallery, ad breaks):
// the "mainGame" scene on the headless host at 270 x 480, drawn every fourth frame, played by
// the built-in player through pointer input, with preferences and the data folder in a folder
// of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "game/flow/game_action.h"
#include "game/flow/level_manager.h"
#include "game/scene/auto_player.h"
#include "game/scene/host_pointer.h"
#include "game/scene/main_game_scene.h"
#include "game/steps/final_step.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game::testing {

class HomeLevelTest : public platform::testing::GlTest {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;
  static constexpr int kDrawEvery = 4;
  static constexpr int kLevelFrames = 60 * 60 * 6;

  HomeLevelTest()
      : started_(
            platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, kWidth, kHeight)) {
    platform::App::SetDataRoot(folder.Path() / "data");
    platform::PlayerPrefs::Reopen();
    host.Engine().AddPhaseHook(platform::FramePhase::Render, [this] {
      if (frame_ % kDrawEvery == 0) platform::RenderPipeline::RenderFrame();
    });
    MainGameScene::Register(host.Engine().Scenes());
  }
  ~HomeLevelTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  void SetUp() override {
    ASSERT_TRUE(started_) << "no offscreen context";
    GlTest::SetUp();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.Step(1);
      ++frame_;
      if (everyFrame) everyFrame();
    }
  }

  // Ticks the player and steps frames until `done`; false if it never held or the player gave up.
  bool PlayUntil(const std::function<bool()>& done, int maxFrames = kLevelFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      player.Tick();
      Step();
      if (done()) return true;
      if (player.Stuck()) return false;
    }
    return false;
  }

  static FinalStep* Final() {
    for (const auto& object : platform::World::Current()->Scene().Objects()) {
      if (auto* found = object->GetComponent<FinalStep>()) return found;
    }
    return nullptr;
  }

  static bool ResultShown() {
    FinalStep* final = Final();
    return final != nullptr && final->m_resultPopup && final->m_resultPopup->ActiveInHierarchy();
  }

  // Plays the loaded level until its result shows.
  bool PlayToResult() { return PlayUntil(ResultShown); }

  // Lets the player press next; `nextLevel` is the level the press stores and loads.
  bool PlayIntoLevel(int32_t nextLevel) {
    LevelManager::SetLevel(nextLevel - 1);
    const int loads = host.Engine().Scenes().LoadCount();
    return PlayUntil([&] { return host.Engine().Scenes().LoadCount() > loads; }, 60 * 20);
  }

  // The level after `level` with the same (short) step list.
  static int32_t SameListAfter(int32_t level) {
    const LevelManager* levels = LevelManager::instance();
    const int32_t count = levels != nullptr && levels->Config
                              ? static_cast<int32_t>(levels->Config->LevelDatas.size())
                              : 0;
    return level + count;
  }

  // A tap on a UI element: down, a frame, up, a frame.
  void Tap(const platform::GameObject* ui) {
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->ActiveInHierarchy()) << ui->Name() << " is not on screen";
    const platform::Vector3 at = ui->GetTransform()->Position();
    pointer.Down({at.x, at.y});
    Step();
    pointer.Up({at.x, at.y});
    Step();
  }

  // No error logged, but those starting with `expected` (when given).
  void ExpectNoErrors(std::string_view expected = {}) const {
    for (const platform::LogEntry& entry : log.Entries()) {
      if (entry.level != platform::LogLevel::Error) continue;
      if (!expected.empty() &&
          std::string_view(entry.message).substr(0, expected.size()) == expected)
        continue;
      ADD_FAILURE() << "logged: " << entry.message;
    }
  }

  platform::testing::TempFolder folder;
  platform::LogCapture log;
  platform::HeadlessHost host{{.width = kWidth, .height = kHeight}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  HostPointer pointer{host};
  AutoPlayer player{pointer, 7};
  std::function<void()> everyFrame;

 private:
  bool started_;
  int frame_ = 0;
};

}  // namespace game::testing
