/*
 * Turns guide polylines into a grid of columns, then tells whether a point lies inside and how
 * much of the grid strokes have touched. The constructor measures the x extent and finds each
 * column's lowest and highest crossing. Contains and FillPoint both look up their column through
 * ColumnOf, and Fill samples a segment into single points. The cell flags and their running count
 * change together, so reading the share needs no scan.
 */
#include "game/rating/brow_region.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace game::rating {

BrowRegion::BrowRegion(const std::vector<std::vector<platform::Vector2>>& lines) {
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  for (const auto& line : lines) {
    for (const platform::Vector2& p : line) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
  }
  // Without points lo stays above hi, so this returns too; the empty columns_ then makes later
  // queries stop before dividing by width_.
  if (!(hi > lo)) return;
  x0_ = lo;
  width_ = hi - lo;
  columns_.assign(kColumns, Column{});
  for (int c = 0; c < kColumns; ++c) {
    const float x = x0_ + width_ * (static_cast<float>(c) + 0.5f) / kColumns;
    Column& column = columns_[static_cast<size_t>(c)];
    for (const auto& line : lines) {
      for (size_t i = 1; i < line.size(); ++i) {
        const platform::Vector2 a = line[i - 1], b = line[i];
        // Vertical pieces are skipped because the interpolation below divides by b.x - a.x.
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || a.x == b.x) continue;
        const float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        column.low = column.valid ? std::min(column.low, y) : y;
        column.high = column.valid ? std::max(column.high, y) : y;
        column.valid = true;
      }
    }
    if (column.valid) ++validColumns_;
  }
  filled_.assign(static_cast<size_t>(kColumns * kRows), false);
}

int BrowRegion::ColumnOf(float x) const {
  if (columns_.empty() || x < x0_ || x > x0_ + width_) return -1;
  // At the right edge the quotient reaches 48, which the clamp brings back to column 47.
  return std::clamp(static_cast<int>((x - x0_) / width_ * kColumns), 0, kColumns - 1);
}

bool BrowRegion::Contains(platform::Vector2 p) const {
  const int c = ColumnOf(p.x);
  if (c < 0) return false;
  const Column& column = columns_[static_cast<size_t>(c)];
  return column.valid && p.y >= column.low - kMargin && p.y <= column.high + kMargin;
}

void BrowRegion::FillPoint(platform::Vector2 p) {
  const int c = ColumnOf(p.x);
  if (c < 0) return;
  const Column& column = columns_[static_cast<size_t>(c)];
  if (!column.valid) return;
  const float span = column.high - column.low;
  for (int r = 0; r < kRows; ++r) {
    const float y = column.low + span * (static_cast<float>(r) + 0.5f) / kRows;
    // The reach is the margin plus half a cell: a 6 mm span has 1 mm cells, so a point fills those
    // whose centre is within 1.1 mm.
    if (std::abs(p.y - y) > kMargin + 0.5f * span / kRows) continue;
    const size_t cell = static_cast<size_t>(c * kRows + r);
    if (!filled_[cell]) {
      filled_[cell] = true;
      ++filledCells_;
    }
  }
}

void BrowRegion::Fill(platform::Vector2 a, platform::Vector2 b) {
  if (columns_.empty()) return;
  // Steps of a quarter column keep a long segment from skipping cells.
  const float step = 0.25f * width_ / kColumns;
  // The + 1 keeps the divisor below at least 1 when a equals b.
  const int steps = std::min(4 * kColumns, static_cast<int>(glm::length(b - a) / step) + 1);
  for (int i = 0; i <= steps; ++i) FillPoint(a + (b - a) * (static_cast<float>(i) / steps));
}

float BrowRegion::FilledShare() const {
  if (validColumns_ == 0) return 0.0f;
  return static_cast<float>(filledCells_) / static_cast<float>(validColumns_ * kRows);
}

void BrowRegion::ClearFill() {
  std::fill(filled_.begin(), filled_.end(), false);
  filledCells_ = 0;
}

}  // namespace game::rating
