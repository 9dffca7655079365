#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace app {

void FrameStats::Add(double seconds, MemoryUse memory) {
  ++frames_;
  slowest_ = std::max(slowest_, seconds);
  if (seconds > kSlowFrameSeconds) ++slow_;
  peakResident_ = std::max({peakResident_, memory.peakResident, memory.resident});
  lastResident_ = memory.resident;
}

void FrameStats::WriteTo(RunReport& report) {
  if (frames_ == 0) return;
  // Tenths of a millisecond and of a megabyte: enough to compare runs, short to read.
  const auto megabytes = [](int64_t bytes) {
    return std::round(static_cast<double>(bytes) / (1024.0 * 1024.0) * 10.0) / 10.0;
  };
  report.SetLevelField("slowest_frame_ms", std::round(slowest_ * 1e4) / 10.0);
  report.SetLevelField("frames_over_16_7_ms", slow_);
  report.SetLevelField("peak_resident_mb", megabytes(peakResident_));
  report.SetLevelField("resident_mb", megabytes(lastResident_));
  *this = FrameStats();
}

MemoryUse ReadMemoryUse() {
  // Lines like "VmHWM:	  737988 kB".
  std::ifstream status("/proc/self/status");
  MemoryUse use;
  std::string key;
  int64_t kilobytes = 0;
  std::string unit;
  while (status >> key) {
    if (key != "VmHWM:" && key != "VmRSS:") continue;
    if (!(status >> kilobytes >> unit)) break;
    (key == "VmHWM:" ? use.peakResident : use.resident) = kilobytes * 1024;
  }
  return use;
}

}  // namespace app
