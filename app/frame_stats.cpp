#include "app/frame_stats.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace app {

void FrameStats::Add(double seconds, int64_t residentBytes) {
  ++frames_;
  slowest_ = std::max(slowest_, seconds);
  if (seconds > kSlowFrameSeconds) ++slow_;
  peakResident_ = std::max(peakResident_, residentBytes);
}

void FrameStats::WriteTo(RunReport& report) {
  if (frames_ == 0) return;
  // Tenths of a millisecond and of a megabyte: enough to compare runs, short to read.
  report.SetLevelField("slowest_frame_ms", std::round(slowest_ * 1e4) / 10.0);
  report.SetLevelField("frames_over_16_7_ms", slow_);
  report.SetLevelField(
      "peak_resident_mb",
      std::round(static_cast<double>(peakResident_) / (1024.0 * 1024.0) * 10.0) / 10.0);
  *this = FrameStats();
}

int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace app
