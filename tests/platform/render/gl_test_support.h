// Tests that render: the process's one offscreen context, started on first use. Without a
// context the test binary exits non-zero with a message (GraphicsDevice::RequireOffscreen).
#pragma once

#include <gtest/gtest.h>

#include "platform/render/graphics_device.h"

namespace platform::testing {

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GraphicsDevice::RequireOffscreen();
    // Nothing earlier may leave an error for this test to be blamed for.
    ASSERT_TRUE(GraphicsDevice::CheckErrors("test set-up"));
  }
  void TearDown() override { EXPECT_TRUE(GraphicsDevice::CheckErrors("the test")); }
};

}  // namespace platform::testing
