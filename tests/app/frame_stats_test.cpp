#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kMb = int64_t{1} << 20;

// Each level gets the figures of its own frames; a level without frames gets none. The peak is
// the highest figure the system gave (its high-water mark, or a resident size above it when the
// system gives no mark); the resident memory is the last frame's.
TEST(FrameStats, WritesEachLevelsSlowestFrameSlowFramesAndMemoryThenStartsOver) {
  RunReport report(1, 540, 960, 3);
  FrameStats stats;
  report.BeginLevel(1);
  stats.Add(0.004, {100 * kMb, 90 * kMb});
  stats.Add(0.0205, {150 * kMb, 140 * kMb});  // over 16.7 ms, the slowest
  stats.Add(0.0168, {150 * kMb, 120 * kMb});  // just over
  stats.Add(0.0166, {150 * kMb, 110 * kMb});  // just under
  stats.WriteTo(report);
  EXPECT_EQ(stats.Frames(), 0);
  report.FinishLevel();
  report.BeginLevel(2);
  stats.Add(0.001, {0, 80 * kMb});
  stats.WriteTo(report);
  report.BeginLevel(3);
  stats.WriteTo(report);

  const Json json = report.ToJson();
  const Json& first = json["levels"][0];
  EXPECT_EQ(first["slowest_frame_ms"], 20.5);
  EXPECT_EQ(first["frames_over_16_7_ms"], 2);
  EXPECT_EQ(first["peak_resident_mb"], 150.0);
  EXPECT_EQ(first["resident_mb"], 110.0);
  const Json& second = json["levels"][1];
  EXPECT_EQ(second["slowest_frame_ms"], 1.0);
  EXPECT_EQ(second["frames_over_16_7_ms"], 0);
  EXPECT_EQ(second["peak_resident_mb"], 80.0);
  EXPECT_EQ(second["resident_mb"], 80.0);
  EXPECT_FALSE(json["levels"][2].contains("slowest_frame_ms"));
}

// The high-water mark holds the peak of a block that was touched and then given back.
TEST(FrameStats, PeakMemoryIsTheSystemsHighWaterMark) {
  const MemoryUse before = ReadMemoryUse();
  EXPECT_GT(before.resident, kMb);
  EXPECT_GE(before.peakResident, before.resident);
  {
    std::vector<char> block(64 * kMb);
    // Written through a volatile pointer, so that every page is touched and none of it is elided.
    volatile char* pages = block.data();
    for (size_t i = 0; i < block.size(); i += 4096) pages[i] = 1;
    EXPECT_GE(ReadMemoryUse().resident, before.resident + 60 * kMb);
  }
  const MemoryUse after = ReadMemoryUse();
  EXPECT_GE(after.peakResident, before.resident + 60 * kMb);
  EXPECT_GE(after.peakResident, after.resident);
}

}  // namespace
}  // namespace app
