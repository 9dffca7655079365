/*
 * Compares a stream of drag samples with a polyline. AddSample finds the nearest point on the
 * line, adds its distance to a running sum and marks the pieces passed. Samples must arrive in
 * drag order, because each close one is joined to the one before it.
 */
#include "game/rating/trace_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace game::rating {

TraceMeasure::TraceMeasure(std::vector<platform::Vector2> line) : line_(std::move(line)) {
  for (size_t i = 1; i < line_.size(); ++i) length_ += glm::length(line_[i] - line_[i - 1]);
  // An emptied line makes AddSample ignore its input, so Cover never divides by a zero length.
  if (!(length_ > 0.0f)) line_.clear();
}

TraceMeasure::Nearest TraceMeasure::NearestOn(const std::vector<platform::Vector2>& line,
                                              platform::Vector2 p) {
  Nearest best{std::numeric_limits<float>::max(), 0.0f};
  float arc = 0.0f;
  for (size_t i = 1; i < line.size(); ++i) {
    const platform::Vector2 a = line[i - 1], d = line[i] - a;
    const float len2 = glm::dot(d, d);
    // The clamp keeps the projection on the segment, and a repeated point uses t = 0 instead of
    // dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    const float distance = glm::length(a + d * t - p);
    const float len = std::sqrt(len2);
    if (distance < best.distance) best = {distance, arc + t * len};
    arc += len;
  }
  return best;
}

void TraceMeasure::AddSample(platform::Vector2 position) {
  if (line_.empty()) return;
  const Nearest nearest = NearestOn(line_, position);
  ++samples_;
  distanceSum_ += nearest.distance;
  const bool close = nearest.distance <= kCoverRadius;
  // After a far sample only the current piece is marked, so leaving the line and rejoining it
  // further on does not cover the stretch between.
  if (close) Cover(lastClose_ ? lastArc_ : nearest.arc, nearest.arc);
  lastClose_ = close;
  lastArc_ = nearest.arc;
}

void TraceMeasure::Cover(float fromArc, float toArc) {
  if (fromArc > toArc) std::swap(fromArc, toArc);
  const auto bin = [this](float arc) {
    // The line's end maps to 40 and is clamped to the last piece, 39.
    return std::clamp(static_cast<int>(arc / length_ * kBins), 0, kBins - 1);
  };
  for (int b = bin(fromArc); b <= bin(toArc); ++b) covered_[static_cast<size_t>(b)] = true;
}

float TraceMeasure::MeanDistanceMm() const {
  if (samples_ == 0) return kNoTraceMm;
  return static_cast<float>(1000.0 * distanceSum_ / samples_);
}

float TraceMeasure::Coverage() const {
  if (samples_ == 0 || line_.empty()) return 0.0f;
  const auto count = std::count(covered_.begin(), covered_.end(), true);
  return static_cast<float>(count) / kBins;
}

}  // namespace game::rating
