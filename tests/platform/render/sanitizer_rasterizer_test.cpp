// Sanitizer builds draw offscreen on the calling thread, so the leak check at exit stops no
// rasterizer workers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/render/gl_test_support.h"

namespace platform {
namespace {

class SanitizerRasterizerTest : public testing::GlTest {};

TEST_F(SanitizerRasterizerTest, OffscreenDrawingUsesNoWorkerThreadsUnderTheSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
  const char* threads = std::getenv("LP_NUM_THREADS");
  ASSERT_NE(threads, nullptr);
  EXPECT_EQ(std::string(threads), "0");
#else
  GTEST_SKIP() << "only sanitizer builds change the rasterizer's threads";
#endif
}

}  // namespace
}  // namespace platform
