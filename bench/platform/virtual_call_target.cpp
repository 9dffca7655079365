/*
 * Keeps the concrete type private; callers own it through the base pointer.
 */
#include "bench/platform/virtual_call_target.h"

namespace platform::bench {
namespace {

struct Spinning : VirtualCallTarget {
  float angle = 0.0f;
  // The same addition as the frame benchmark's Spinner, so the two compare.
  void Update() override { angle += 0.5f; }
};

}  // namespace

std::unique_ptr<VirtualCallTarget> MakeVirtualCallTarget() {
  return std::make_unique<Spinning>();
}

}  // namespace platform::bench
