// The built-in player's hands: what reaches the host's input, and what a filter holds back.
#include "game/scene/host_pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/headless_host.h"

namespace game {
namespace {

using Action = HostPointer::Action;

TEST(HostPointer, ClampsOntoTheScreenAndSendsOnlyWhatTheFilterLetsThrough) {
  platform::HeadlessHost host({.width = 100, .height = 200});
  std::vector<platform::Vector2> seen;
  bool letThrough = true;
  HostPointer pointer(host, [&](Action, platform::Vector2 at) {
    seen.push_back(at);
    return letThrough;
  });
  const platform::InputState& input = host.Engine().Input();

  pointer.Down({-5.0f, 30.0f});
  host.Step(1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), platform::Vector2(0.0f, 30.0f));
  pointer.Move({40.0f, -1.0f});
  host.Step(1);
  EXPECT_EQ(input.MousePosition(), platform::Vector2(40.0f, 0.0f));

  // Held back: the host never sees the release, so the press goes on.
  letThrough = false;
  pointer.Up({50.0f, 60.0f});
  host.Step(1);
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.MousePosition(), platform::Vector2(40.0f, 0.0f));
  EXPECT_EQ(seen, (std::vector<platform::Vector2>{{0.0f, 30.0f}, {40.0f, 0.0f}, {50.0f, 60.0f}}))
      << "the filter sees every event, clamped";

  // Without a filter every event goes through.
  HostPointer plain(host);
  plain.Up({50.0f, 60.0f});
  host.Step(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

}  // namespace
}  // namespace game
