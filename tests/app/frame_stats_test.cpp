#include "app/frame_stats.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Each level gets the figures of its own frames; a level without frames gets none.
TEST(FrameStats, WritesEachLevelsSlowestFrameSlowFramesAndPeakMemoryThenStartsOver) {
  RunReport report(1, 540, 960, 3);
  FrameStats stats;
  report.BeginLevel(1);
  stats.Add(0.004, int64_t{100} << 20);
  stats.Add(0.0205, int64_t{150} << 20);  // over 16.7 ms, the slowest
  stats.Add(0.0168, int64_t{120} << 20);  // just over
  stats.Add(0.0166, int64_t{90} << 20);   // just under
  stats.WriteTo(report);
  EXPECT_EQ(stats.Frames(), 0);
  report.FinishLevel();
  report.BeginLevel(2);
  stats.Add(0.001, int64_t{80} << 20);
  stats.WriteTo(report);
  report.BeginLevel(3);
  stats.WriteTo(report);

  const Json json = report.ToJson();
  const Json& first = json["levels"][0];
  EXPECT_EQ(first["slowest_frame_ms"], 20.5);
  EXPECT_EQ(first["frames_over_16_7_ms"], 2);
  EXPECT_EQ(first["peak_resident_mb"], 150.0);
  const Json& second = json["levels"][1];
  EXPECT_EQ(second["slowest_frame_ms"], 1.0);
  EXPECT_EQ(second["frames_over_16_7_ms"], 0);
  EXPECT_EQ(second["peak_resident_mb"], 80.0);
  EXPECT_FALSE(json["levels"][2].contains("slowest_frame_ms"));
}

TEST(FrameStats, ResidentMemoryIsReadFromTheSystem) {
  EXPECT_GT(ResidentBytes(), int64_t{1} << 20);
}

}  // namespace
}  // namespace app
