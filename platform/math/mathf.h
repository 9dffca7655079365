// Scalar math helpers and a few vector helpers on glm::vec3.
//
// Interpolations clamp t to 0..1 unless named Unclamped. Rounding to int sends halves to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); a NaN rounds to 0 and results beyond the int range
// saturate. Approximately compares with a relative tolerance of 1e-6 and a tiny absolute floor.
#pragma once

#include <glm/glm.hpp>

namespace platform::Mathf {

// The smallest positive normal float; Approximately uses 8 times it as its absolute floor.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
// Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for values >= 0 (and for +0 and -0), else -1.
constexpr float Sign(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

// `current` moved towards `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);

bool Approximately(float a, float b);

int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

// `t` wrapped into 0..length (length > 0).
float Repeat(float t, float length);
// `t` bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Hermite interpolation from `from` to `to`, t clamped to 0..1, with zero slope at both ends.
float SmoothStep(float from, float to, float t);

// Vector helpers.
glm::vec3 Vector3Lerp(glm::vec3 a, glm::vec3 b, float t);
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta);
float Distance(glm::vec3 a, glm::vec3 b);

}  // namespace platform::Mathf
