// How the frames of one level ran, for the run report: the slowest frame's main-thread time (its
// drawing finished inside it), how many frames took over 16.7 ms (longer than a 60 fps frame),
// and the highest resident memory of the process seen after any of them. WriteTo adds them to the
// level begun last as "slowest_frame_ms", "frames_over_16_7_ms" and "peak_resident_mb" and starts
// over.
#pragma once

#include <cstdint>

#include "app/run_report.h"

namespace app {

class FrameStats {
 public:
  static constexpr double kSlowFrameSeconds = 1.0 / 60.0;

  void Add(double seconds, int64_t residentBytes);
  int Frames() const { return frames_; }
  // Nothing is written when no frame was added since the last call.
  void WriteTo(RunReport& report);

 private:
  int frames_ = 0;
  double slowest_ = 0.0;
  int slow_ = 0;
  int64_t peakResident_ = 0;
};

// The process's resident memory now, in bytes; 0 where the system does not say.
int64_t ResidentBytes();

}  // namespace app
