#include "platform/math/random.h"

#include <algorithm>

namespace platform {
namespace {

constexpr uint32_t kDefaultSeed = 0x2545F491u;

// Each word from the previous one by the recurrence of the Mersenne Twister's initialisation;
// it never yields four zero words (the second word is at least 1 when the first is 0).
constexpr RandomState MixSeed(uint32_t seed) {
  RandomState state;
  state.words[0] = seed;
  for (uint32_t i = 1; i < 4; ++i) {
    const uint32_t previous = state.words[i - 1];
    state.words[i] = 1812433253u * (previous ^ (previous >> 30)) + i;
  }
  return state;
}

RandomState state = MixSeed(kDefaultSeed);

}  // namespace

void Random::InitState(uint32_t seed) {
  state = MixSeed(seed);
}

RandomState Random::State() {
  return state;
}

void Random::SetState(const RandomState& newState) {
  state = newState == RandomState{} ? MixSeed(kDefaultSeed) : newState;
}

uint32_t Random::Next() {
  uint32_t* w = state.words;
  uint32_t t = w[0] ^ (w[0] << 11);
  w[0] = w[1];
  w[1] = w[2];
  w[2] = w[3];
  w[3] = w[3] ^ (w[3] >> 19) ^ t ^ (t >> 8);
  return w[3];
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Scale a 32-bit draw onto the span instead of taking a remainder, so low bits do not decide.
  const uint64_t offset = (static_cast<uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

float Random::Value() {
  // 23 bits mapped onto 0..1 by division, so both ends are reachable and 1 is never exceeded.
  constexpr uint32_t kMask = (1u << 23) - 1;
  return static_cast<float>(Next() & kMask) / static_cast<float>(kMask);
}

float Random::Range(float min, float maxInclusive) {
  const float t = Value();
  const float value = min + (maxInclusive - min) * t;
  // Rounding in the line above may step a hair outside the interval.
  return std::clamp(value, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

glm::vec2 Random::InsideUnitCircle() {
  while (true) {
    const glm::vec2 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(point, point) <= 1.0f) return point;
  }
}

}  // namespace platform
