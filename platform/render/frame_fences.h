// Keeps the frames queued to the GL at or under a limit.
//
// Present hands a frame to the GL and returns at once; a renderer that draws on worker threads
// (Mesa's software rasterizer) then queues the frame with copies of everything its draws need,
// and a caller that builds frames faster than they are drawn piles them up: hundreds of
// megabytes of queued frames. FrameDone puts a fence after each presented frame and, when more
// frames than the limit are pending, waits for the oldest one to be drawn. Waiting costs no
// throughput: the rasterizer was the slower side already.
#pragma once

#include <cstdint>
#include <deque>

namespace platform {

class FrameFences {
 public:
  explicit FrameFences(int framesInFlight) : limit_(framesInFlight < 1 ? 1 : framesInFlight) {}
  ~FrameFences();
  FrameFences(const FrameFences&) = delete;
  FrameFences& operator=(const FrameFences&) = delete;

  // After a frame was flushed: fences it and waits while more than the limit are pending.
  // Needs a current context.
  void FrameDone();
  // Drops the fences without waiting (the context is going away).
  void Clear();

  int Pending() const { return static_cast<int>(fences_.size()); }
  int Limit() const { return limit_; }

 private:
  int limit_;
  std::deque<void*> fences_;  // GLsync, oldest first
};

}  // namespace platform
