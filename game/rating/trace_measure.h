// How closely a dragged path followed a guide line, on the skin: the mean distance of the path's
// samples from the line, and the share of the line's length the path ran along.
//
// Positions are 2D points in the plane of the skin (the head's local x and y, in metres; the
// face looks along the head's z, so these are distances on the skin up to its slight curve).
// Coverage: the line is cut into kBins equal pieces of its length; a piece counts as covered
// when the path passed it within kCoverRadius, including the stretch between two consecutive
// samples that both lay that close (a fast drag samples sparsely).
#pragma once

#include <array>
#include <vector>

#include "platform/math/rotation.h"

namespace game::rating {

class TraceMeasure {
 public:
  static constexpr int kBins = 40;
  static constexpr float kCoverRadius = 0.002f;  // 2 mm

  TraceMeasure() = default;
  // The line as a polyline; fewer than two points or a zero length make an empty measure whose
  // distance and coverage are both reported as "no trace" (see below).
  explicit TraceMeasure(std::vector<platform::Vector2> line);

  void AddSample(platform::Vector2 position);

  int Samples() const { return samples_; }
  // Mean distance of the samples from the line in millimetres; kNoTraceMm without samples.
  float MeanDistanceMm() const;
  // Share of the line's length covered, 0..1.
  float Coverage() const;

  static constexpr float kNoTraceMm = 99.0f;

  // The nearest point of `line` to `p`: its distance and its arc length from the first point.
  struct Nearest {
    float distance = 0.0f;
    float arc = 0.0f;
  };
  static Nearest NearestOn(const std::vector<platform::Vector2>& line, platform::Vector2 p);

 private:
  void Cover(float fromArc, float toArc);

  std::vector<platform::Vector2> line_;
  float length_ = 0.0f;
  int samples_ = 0;
  double distanceSum_ = 0.0;
  bool lastClose_ = false;
  float lastArc_ = 0.0f;
  std::array<bool, kBins> covered_{};
};

}  // namespace game::rating
