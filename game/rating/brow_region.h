// The brow region that the guide lines outline, in the plane of the skin (head-local x and y,
// metres), and how much of it the blade's strokes have filled.
//
// The brow runs across the face, so at each x the guide lines cross it once along its lower and
// once along its upper edge: the region is cut into kColumns columns over the lines' x extent,
// and each column spans from the lowest to the highest line crossing its centre (a column no
// line crosses is outside). A point counts as inside within kMargin of that span, the width of
// a hair stroke. Filling: each column's span is cut into kRows cells; a stroke segment fills the
// cells it passes within kMargin of.
#pragma once

#include <vector>

#include "platform/math/rotation.h"

namespace game::rating {

class BrowRegion {
 public:
  static constexpr int kColumns = 48;
  static constexpr int kRows = 6;
  static constexpr float kMargin = 0.0006f;  // 0.6 mm

  BrowRegion() = default;
  // From the guide lines' polylines; empty (Contains is false everywhere) when they span no x.
  explicit BrowRegion(const std::vector<std::vector<platform::Vector2>>& lines);

  bool Empty() const { return columns_.empty(); }
  bool Contains(platform::Vector2 p) const;

  // Marks the cells that the segment from `a` to `b` passes.
  void Fill(platform::Vector2 a, platform::Vector2 b);
  // Share of the region's cells filled, 0..1.
  float FilledShare() const;
  void ClearFill();

 private:
  struct Column {
    float low = 0.0f, high = 0.0f;
    bool valid = false;
  };
  int ColumnOf(float x) const;
  void FillPoint(platform::Vector2 p);

  float x0_ = 0.0f, width_ = 0.0f;
  std::vector<Column> columns_;
  std::vector<bool> filled_;
  int validColumns_ = 0;
  int filledCells_ = 0;
};

}  // namespace game::rating
