// The play window on SDL's offscreen driver, asked for by name (the one way a window opens
// without a display): where it opens, what it remembers, the fullscreen keys, and the refusal
// without a display.
#include "platform/render/window_host.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/render/graphics_device.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

// Sets an environment variable (or unsets it for nullopt) and restores the old value at exit.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh data folder for the preferences and no context left by an earlier test. The window's
// context stays up after the test, as the process's context always does: closing it unloads
// Mesa's driver, whose few set-up allocations the leak checker then can no longer tell from ours.
class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GraphicsDevice::Shutdown();
    App::SetDataRoot(folder_.Path());
    PlayerPrefs::Reopen();
  }
  void TearDown() override {
    App::SetDataRoot({});
    PlayerPrefs::Reopen();
  }

  static void Store(int x, int y, int width, int height) {
    RememberPlacementKeys({x, y, width, height});
  }
  static void RememberPlacementKeys(std::initializer_list<int> values) {
    auto key = WindowHost::kPlacementKeys.begin();
    for (int value : values) PlayerPrefs::SetInt(*key++, value);
  }
  static void PushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }

  ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
  testing::TempFolder folder_;
};

TEST_F(WindowHostTest, OpensWhereItWasLeftAndStoresThePlaceWhenItEnds) {
  Store(30, 40, 300, 500);
  WindowHost host;
  ASSERT_EQ(host.Start(), WindowHost::StartResult::Started);
  EXPECT_EQ(host.Window()->WindowedPlacement(), (WindowPlacement{30, 40, 300, 500, true}));
  ASSERT_TRUE(host.Window()->PumpEvents(host.Engine()));
  EXPECT_EQ(host.Engine().Screen().width, 300);
  EXPECT_EQ(host.Engine().Screen().height, 500);

  // The stored place changes only when the run ends.
  Store(0, 0, 100, 100);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(host.Run(), 0);
  EXPECT_EQ(WindowHost::RememberedPlacement(), (WindowPlacement{30, 40, 300, 500, true}));
}

TEST_F(WindowHostTest, AGivenSizeWinsOverTheStoredOneAndAnOffScreenCornerIsCentred) {
  Store(-20000, -20000, 300, 500);
  WindowSettings settings;
  settings.placement.width = 360;
  settings.placement.height = 640;
  WindowHost host(settings, /*sizeGiven=*/true);
  ASSERT_EQ(host.Start(), WindowHost::StartResult::Started);
  const WindowPlacement placement = host.Window()->WindowedPlacement();
  EXPECT_EQ(placement.width, 360);
  EXPECT_EQ(placement.height, 640);
  EXPECT_GT(placement.x, -20000);
  EXPECT_GT(placement.y, -20000);
}

TEST_F(WindowHostTest, BadStoredPlacementsAreReportedAndLeaveTheDefault) {
  struct Case {
    std::initializer_list<int> values;
    const char* warning;
  };
  const Case cases[] = {{{10, 20, 63, 500}, "window.width 63"},
                        {{10, 20, 300, 8193}, "window.height 8193"},
                        {{10, 20}, "incomplete"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    PlayerPrefs::DeleteAll();
    RememberPlacementKeys(c.values);
    LogCapture log;
    EXPECT_EQ(WindowHost::RememberedPlacement(), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, PlayerPrefs::File().string()));
  }
  // Nothing stored is the first run: no warning.
  PlayerPrefs::DeleteAll();
  LogCapture log;
  EXPECT_EQ(WindowHost::RememberedPlacement(), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(WindowHostTest, F11AndAltEnterToggleFullscreenAndKeepTheWindowedPlace) {
  Store(30, 40, 300, 500);
  WindowHost host;
  ASSERT_EQ(host.Start(), WindowHost::StartResult::Started);
  WindowBackend& window = *host.Window();
  PushKey(SDLK_F11, KMOD_NONE);
  ASSERT_TRUE(window.PumpEvents(host.Engine()));
  EXPECT_TRUE(window.IsFullscreen());
  EXPECT_EQ(window.WindowedPlacement(), (WindowPlacement{30, 40, 300, 500, true}));
  PushKey(SDLK_RETURN, KMOD_LALT);
  ASSERT_TRUE(window.PumpEvents(host.Engine()));
  EXPECT_FALSE(window.IsFullscreen());
  // Enter alone is the game's key, not a toggle.
  PushKey(SDLK_RETURN, KMOD_NONE);
  ASSERT_TRUE(window.PumpEvents(host.Engine()));
  EXPECT_FALSE(window.IsFullscreen());
  PushKey(SDLK_KP_ENTER, KMOD_RALT);
  ASSERT_TRUE(window.PumpEvents(host.Engine()));
  EXPECT_TRUE(window.IsFullscreen());
}

TEST_F(WindowHostTest, WithoutADisplayNothingOpens) {
  ScopedEnv noDriver("SDL_VIDEODRIVER", std::nullopt);
  ScopedEnv noX("DISPLAY", std::nullopt);
  ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
  WindowHost host;
  std::string why;
  EXPECT_EQ(host.Start(&why), WindowHost::StartResult::NoDisplay);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(host.Window(), nullptr);
  EXPECT_FALSE(GraphicsDevice::IsStarted());
  EXPECT_EQ(host.Run(), 1);
}

}  // namespace
}  // namespace platform
