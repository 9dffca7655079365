/*
 * Implements the scalar and vector helpers that are not inline in the header. The three int
 * conversions share one saturating cast, and the periodic functions build on Repeat.
 */
#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::Mathf {
namespace {

// Float to int with saturation: NaN gives 0, values beyond the int range give its ends.
int SaturatingToInt(float integral) {
  if (std::isnan(integral)) return 0;
  // 2^31 is exactly representable; every float below it fits in an int.
  constexpr float kLimit = 2147483648.0f;
  if (integral >= kLimit) return std::numeric_limits<int>::max();
  // Strictly less, because -2^31 itself fits in an int.
  if (integral < -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(integral);
}

}  // namespace

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
  // Near zero the relative part vanishes; the absolute floor keeps the strict comparison below
  // true for two zeros.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  return std::fabs(b - a) < tolerance;
}

int RoundToInt(float value) {
  // Infinity and NaN leave early, as subtracting their floor would give no usable fraction.
  if (!std::isfinite(value)) return SaturatingToInt(value);
  const float floor = std::floor(value);
  // Exact for floats: the fractional part of a float is itself a float.
  const float fraction = value - floor;
  float rounded = floor;
  if (fraction > 0.5f) {
    rounded = floor + 1.0f;
  } else if (fraction == 0.5f && std::fmod(floor, 2.0f) != 0.0f) {
    // An exact half moves up only from an odd floor: -1.5 has floor -2 and stays there, while 3.5
    // has floor 3 and becomes 4.
    rounded = floor + 1.0f;
  }
  return SaturatingToInt(rounded);
}

int FloorToInt(float value) {
  return SaturatingToInt(std::floor(value));
}
int CeilToInt(float value) {
  return SaturatingToInt(std::ceil(value));
}

float Repeat(float t, float length) {
  // Floor makes negative input wrap upwards: t = -1 with length 3 gives -1 + 3 = 2. The clamp
  // absorbs rounding error at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  // One full bounce spans twice the length: t = 5 with length 3 stays 5, then gives 3 - 2 = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}

glm::vec3 Vector3Lerp(glm::vec3 a, glm::vec3 b, float t) {
  return a + (b - a) * Clamp01(t);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta) {
  const glm::vec3 delta = target - current;
  const float distance = glm::length(delta);
  // The zero test still matters when maxDistanceDelta is negative, where it prevents a division by
  // zero.
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

float Distance(glm::vec3 a, glm::vec3 b) {
  return glm::length(b - a);
}

}  // namespace platform::Mathf
