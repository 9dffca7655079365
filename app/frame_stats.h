// How the frames of one level ran, for the run report: the slowest frame's main-thread time (its
// drawing finished inside it), how many frames took over 16.7 ms (longer than a 60 fps frame),
// the highest resident memory the process had reached by the end of the level (the system's
// high-water mark, so a peak inside a frame counts too), and the resident memory after its last
// frame. WriteTo adds them to the level begun last as "slowest_frame_ms", "frames_over_16_7_ms",
// "peak_resident_mb" and "resident_mb" and starts over.
#pragma once

#include <cstdint>

#include "app/run_report.h"

namespace app {

// The process's memory as the system counts it, in bytes; 0 where the system does not say.
struct MemoryUse {
  int64_t peakResident = 0;  // the most it has held resident since it started
  int64_t resident = 0;      // held resident now
};

class FrameStats {
 public:
  static constexpr double kSlowFrameSeconds = 1.0 / 60.0;

  void Add(double seconds, MemoryUse memory);
  int Frames() const { return frames_; }
  // Nothing is written when no frame was added since the last call.
  void WriteTo(RunReport& report);

 private:
  int frames_ = 0;
  double slowest_ = 0.0;
  int slow_ = 0;
  int64_t peakResident_ = 0;
  int64_t lastResident_ = 0;
};

// The process's memory now (VmHWM and VmRSS of /proc/self/status).
MemoryUse ReadMemoryUse();

}  // namespace app
