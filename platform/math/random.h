// The one engine random generator.
//
// xorshift128 over four 32-bit words. InitState(seed) fills the words from the seed with a fixed
// mixing recurrence, so a seed always gives the same sequence on every platform; before any
// InitState the generator is seeded with a fixed default, so an unseeded run is reproducible too.
// Main thread only.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

struct RandomState {
  uint32_t words[4] = {0, 0, 0, 0};
  friend bool operator==(const RandomState&, const RandomState&) = default;
};

class Random {
 public:
  Random() = delete;

  static void InitState(uint32_t seed);
  // Save and restore the generator, e.g. to replay a stretch of draws.
  static RandomState State();
  // A state of four zero words cannot advance; it is replaced by the default seed's state.
  static void SetState(const RandomState& state);

  // An integer in min..maxExclusive-1; min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  // A float in min..maxInclusive, both ends included (the ends may be given in either order).
  static float Range(float min, float maxInclusive);
  // A float in 0..1, both ends included.
  static float Value();
  // A point inside or on the unit circle, uniformly distributed.
  static glm::vec2 InsideUnitCircle();

 private:
  static uint32_t Next();
};

}  // namespace platform
