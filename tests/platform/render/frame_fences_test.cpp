#include "platform/render/frame_fences.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/render/gl_test_support.h"

namespace platform {
namespace {

class FrameFencesTest : public testing::GlTest {};

// However many frames are presented, no more than the limit stay queued; each one over it is
// waited for and its fence deleted (GL errors would fail the test's tear-down).
TEST_F(FrameFencesTest, KeepsAtMostTheLimitOfFramesPending) {
  for (int limit : {1, 2, 3}) {
    SCOPED_TRACE(limit);
    FrameFences fences(limit);
    for (int frame = 1; frame <= 6; ++frame) {
      fences.FrameDone();
      EXPECT_EQ(fences.Pending(), std::min(frame, limit));
    }
    fences.Clear();
    EXPECT_EQ(fences.Pending(), 0);
  }
  EXPECT_EQ(FrameFences(0).Limit(), 1);
}

}  // namespace
}  // namespace platform
