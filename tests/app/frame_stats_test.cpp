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

// Frames of two or more 60 fps frames are counted and the slowest listed, slowest first and at
// most kSlowFramesListed, with the phase each ran in; each phase's peak is the highest of its
// frames' own peaks, and a level without frame peaks (a system that cannot reset its mark) has
// none.
TEST(FrameStats, ListsTheSlowestFramesAndEachPhasesPeak) {
  RunReport report(1, 540, 960, 2);
  FrameStats stats;
  report.BeginLevel(1);
  stats.SetPhase("begin");
  stats.Add(0.050, {100 * kMb, 100 * kMb, 100 * kMb});
  stats.SetPhase("Start");
  stats.Add(0.0334, {110 * kMb, 100 * kMb, 110 * kMb});  // just over 33.3 ms
  stats.Add(0.0333, {110 * kMb, 100 * kMb, 105 * kMb});  // just under
  for (int i = 0; i < 9; ++i) stats.Add(0.040 + 0.001 * i, {110 * kMb, 100 * kMb, 101 * kMb});
  stats.SetPhase("load");
  stats.Add(0.100, {130 * kMb, 90 * kMb, 130 * kMb});
  stats.SetPhase("Start");
  stats.Add(0.001, {130 * kMb, 90 * kMb, 92 * kMb});
  stats.WriteTo(report);
  report.FinishLevel();
  report.BeginLevel(2);
  stats.Add(0.001, {130 * kMb, 80 * kMb});  // the phase carries over; no frame peaks
  stats.WriteTo(report);

  const Json json = report.ToJson();
  const Json& first = json["levels"][0];
  EXPECT_EQ(first["frames_over_33_ms"], 12);
  const Json& slow = first["slow_frames"];
  ASSERT_EQ(slow.size(), FrameStats::kSlowFramesListed);
  EXPECT_EQ(slow[0], Json({{"frame", 13}, {"ms", 100.0}, {"phase", "load"}}));
  EXPECT_EQ(slow[1], Json({{"frame", 1}, {"ms", 50.0}, {"phase", "begin"}}));
  EXPECT_EQ(slow[2], Json({{"frame", 12}, {"ms", 48.0}, {"phase", "Start"}}));
  EXPECT_EQ(slow.back()["ms"], 43.0);
  EXPECT_EQ(first["phase_peak_mb"], Json({{"begin", 100.0}, {"Start", 110.0}, {"load", 130.0}}));
  const Json& second = json["levels"][1];
  EXPECT_EQ(second["frames_over_33_ms"], 0);
  EXPECT_TRUE(second["slow_frames"].empty());
  EXPECT_FALSE(second.contains("phase_peak_mb"));
}

// The high-water mark started over holds the peak of what was touched since, and then only
// what is held now (a freed block may still be held: a sanitizer keeps it in quarantine).
TEST(FrameStats, AResetHighWaterMarkHoldsThePeakSinceTheReset) {
  if (!ResetPeakMemory()) GTEST_SKIP() << "the system cannot reset its high-water mark";
  const MemoryUse before = ReadMemoryUse();
  {
    std::vector<char> block(64 * kMb);
    volatile char* pages = block.data();
    for (size_t i = 0; i < block.size(); i += 4096) pages[i] = 1;
  }
  EXPECT_GE(ReadMemoryUse().peakResident, before.resident + 60 * kMb);
  ASSERT_TRUE(ResetPeakMemory());
  const MemoryUse after = ReadMemoryUse();
  EXPECT_LE(after.peakResident, after.resident + 8 * kMb);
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
