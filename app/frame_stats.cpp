/*
 * Gathers the time and memory of a level's frames and writes them into the report as fields of
 * that level. Add takes in one frame at a time under the current phase; WriteTo stores the summary
 * and starts over. ReadMemoryUse and ResetPeakMemory work on Linux's /proc: a frame's own peak
 * needs the reset before the frame and the read after it.
 */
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
  if (seconds > kVerySlowFrameSeconds) {
    ++verySlow_;
    // The list runs from slowest to fastest, and a tie goes behind its equals. In a full list, a
    // frame no slower than the last entry gets an index equal to the limit and is dropped.
    const auto at = std::find_if(slowFrames_.begin(), slowFrames_.end(),
                                 [&](const SlowFrame& f) { return f.seconds < seconds; });
    if (static_cast<size_t>(at - slowFrames_.begin()) < kSlowFramesListed) {
      slowFrames_.insert(at, {frames_, seconds, phase_});
      if (slowFrames_.size() > kSlowFramesListed) slowFrames_.pop_back();
    }
  }
  peakResident_ = std::max({peakResident_, memory.peakResident, memory.resident});
  // Zero or less counts as not measured; the autoplay run fills framePeak only when the reset
  // worked.
  if (memory.framePeak > 0) {
    const auto at = std::find_if(phasePeaks_.begin(), phasePeaks_.end(),
                                 [&](const PhasePeak& p) { return p.phase == phase_; });
    if (at == phasePeaks_.end()) {
      phasePeaks_.push_back({phase_, memory.framePeak});
    } else {
      at->bytes = std::max(at->bytes, memory.framePeak);
    }
  }
  lastResident_ = memory.resident;
}

void FrameStats::WriteTo(RunReport& report) {
  if (frames_ == 0) return;
  // Tenths of a millisecond and of a megabyte: enough to compare runs, short to read.
  const auto megabytes = [](int64_t bytes) {
    return std::round(static_cast<double>(bytes) / (1024.0 * 1024.0) * 10.0) / 10.0;
  };
  // 0.01234 s becomes 123.4, rounds to 123 and is written as 12.3 ms.
  report.SetLevelField("slowest_frame_ms", std::round(slowest_ * 1e4) / 10.0);
  report.SetLevelField("frames_over_16_7_ms", slow_);
  report.SetLevelField("peak_resident_mb", megabytes(peakResident_));
  report.SetLevelField("resident_mb", megabytes(lastResident_));
  report.SetLevelField("frames_over_33_ms", verySlow_);
  nlohmann::ordered_json slow = nlohmann::ordered_json::array();
  for (const SlowFrame& f : slowFrames_) {
    slow.push_back(
        {{"frame", f.frame}, {"ms", std::round(f.seconds * 1e4) / 10.0}, {"phase", f.phase}});
  }
  report.SetLevelField("slow_frames", std::move(slow));
  if (!phasePeaks_.empty()) {
    nlohmann::ordered_json peaks = nlohmann::ordered_json::object();
    for (const PhasePeak& p : phasePeaks_) peaks[p.phase] = megabytes(p.bytes);
    report.SetLevelField("phase_peak_mb", std::move(peaks));
  }
  // The phase outlives the reset, so frames added before the next phase is set still carry a name.
  std::string phase = std::move(phase_);
  *this = FrameStats();
  phase_ = std::move(phase);
}

MemoryUse ReadMemoryUse() {
  // Lines like "VmHWM:	  737988 kB".
  std::ifstream status("/proc/self/status");
  MemoryUse use;
  std::string key;
  int64_t kilobytes = 0;
  std::string unit;
  while (status >> key) {
    // Reading goes word by word, so the values on other lines also arrive here as keys and are
    // skipped.
    if (key != "VmHWM:" && key != "VmRSS:") continue;
    if (!(status >> kilobytes >> unit)) break;
    (key == "VmHWM:" ? use.peakResident : use.resident) = kilobytes * 1024;
  }
  return use;
}

bool ResetPeakMemory() {
  // "5" resets the peak resident size to the current one (Linux 4.0 and later).
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // Forces the write now, so that a refusal shows in the stream state returned below.
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace app
