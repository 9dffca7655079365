// A float value over time, given by keyframes and interpolated linearly between them. Before the
// first key the curve holds the first value, after the last key the last value; an empty curve
// is 0.
#pragma once

#include <vector>

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time here; keys with the same time keep their given order.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Constant(float value) { return AnimationCurve({{0, value}}); }
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
  }

  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  // Time of the last key (0 for an empty curve).
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
