// How the frames of one level ran, for the run report: the slowest frame's main-thread time (its
// drawing finished inside it), how many frames took over 16.7 ms (longer than a 60 fps frame),
// the highest resident memory the process had reached by the end of the level (the system's
// high-water mark, so a peak inside a frame counts too), and the resident memory after its last
// frame. WriteTo adds them to the level begun last as "slowest_frame_ms", "frames_over_16_7_ms",
// "peak_resident_mb" and "resident_mb" and starts over.
//
// For finding what makes a frame slow or memory peak, it also writes "frames_over_33_ms" (frames
// that took two 60 fps frames or more), "slow_frames" (the slowest of those, at most
// kSlowFramesListed, slowest first, each with its frame number in the level, its time and the
// phase it ran in) and, where the system gives each frame's own peak (MemoryUse::framePeak),
// "phase_peak_mb": the most memory held inside any frame of each phase of the level. The phase
// is what SetPhase named last: the run names the step announced ("begin" before a level's first
// announcement, "load" for the frame that loads the next level's scene), so a step's frames run
// from its announcement to the next one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/run_report.h"

namespace app {

// The process's memory as the system counts it, in bytes; 0 where the system does not say.
struct MemoryUse {
  int64_t peakResident = 0;  // the most it has held resident since it started
  int64_t resident = 0;      // held resident now
  // The most held since the last ResetPeakMemory (inside the last frame, when reset before it);
  // 0 where the system cannot reset its mark.
  int64_t framePeak = 0;
};

class FrameStats {
 public:
  static constexpr double kSlowFrameSeconds = 1.0 / 60.0;
  static constexpr double kVerySlowFrameSeconds = 2.0 / 60.0;
  static constexpr size_t kSlowFramesListed = 8;

  // Names the phase the frames added from now on run in (it carries over to the next level).
  void SetPhase(std::string phase) { phase_ = std::move(phase); }
  void Add(double seconds, MemoryUse memory);
  int Frames() const { return frames_; }
  // Nothing is written when no frame was added since the last call.
  void WriteTo(RunReport& report);

 private:
  int frames_ = 0;
  double slowest_ = 0.0;
  int slow_ = 0;
  int verySlow_ = 0;
  int64_t peakResident_ = 0;
  int64_t lastResident_ = 0;
  struct SlowFrame {
    int frame;
    double seconds;
    std::string phase;
  };
  std::vector<SlowFrame> slowFrames_;  // slowest first
  struct PhasePeak {
    std::string phase;
    int64_t bytes;
  };
  std::vector<PhasePeak> phasePeaks_;  // in the order the phases first ran in the level
  std::string phase_;
};

// The process's memory now (VmHWM and VmRSS of /proc/self/status); framePeak stays 0.
MemoryUse ReadMemoryUse();
// Starts the system's high-water mark over from the memory held now, so that the next
// ReadMemoryUse's peakResident is the most held in between; false where the system cannot.
bool ResetPeakMemory();

}  // namespace app
