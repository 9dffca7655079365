/*
 * Checks how pointer, touch and key events given to a headless host show up in InputState after a
 * Step. Down, up, Began and Ended last for one frame, while held buttons, keys and fingers stay
 * until released.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"

namespace platform {
namespace {

TEST(Input, PointerDownAndUpHoldForOneFrameAndTheMouseIsFingerZero) {
  HeadlessHost host;
  InputState& input = host.Engine().Input();
  host.PointerDown({100, 200});
  host.Step(1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.MousePosition(), Vector2(100, 200));

  host.PointerMove({110, 200});
  host.Step(1);
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // 110 - 100 = 10, the movement since the previous frame.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, 0));

  host.Step(1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  host.PointerUp({110, 200});
  host.Step(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  host.Step(1);
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST(Input, TouchesAreTrackedPerFinger) {
  HeadlessHost host;
  InputState& input = host.Engine().Input();
  host.TouchDown(3, {1, 1});
  host.TouchDown(5, {2, 2});
  host.Step(1);
  EXPECT_EQ(input.TouchCount(), 2);
  host.TouchUp(3, {1, 1});
  host.TouchMove(7, {9, 9});  // a finger that never went down is ignored
  // The first step reports finger 3 as ended and the second drops it, which leaves finger 5 alone
  // in the list.
  host.Step(2);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 5);
  EXPECT_EQ(input.GetTouch(9).fingerId, 0);  // out of range gives a neutral touch
}

TEST(Input, KeysAndAxes) {
  HeadlessHost host{HostSettings{.width = 100, .height = 100, .timeStep = 0.1f, .seed = 1}};
  InputState& input = host.Engine().Input();
  host.KeyDown(KeyCode::D);
  host.Step(1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::D));
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f);  // eases in at 3 per second
  // Five more steps of 0.3 would carry the axis from 0.3 to 1.8, so it has to stop at the raw
  // value of 1.
  host.Step(5);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  host.KeyUp(KeyCode::D);
  host.KeyDown(KeyCode::LeftArrow);
  host.Step(1);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::D));
  // One step from zero gives 0 - 3 * 0.1 = -0.3; easing down from 1 would still read 0.7 here.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f);  // snaps through zero on reversal
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxis("NoSuchAxis"), 0.0f);
}

}  // namespace
}  // namespace platform
