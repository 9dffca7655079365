// Small numeric helpers for angles and tolerances.
#pragma once

namespace game {

class MathUtil {
 public:
  MathUtil() = delete;

  // |a - b| <= errorRange, the bound included; false when either operand is NaN.
  static bool Approximately(float a, float b, float errorRange);

  // The same angle in degrees within -180..180: angles above 180 come down by whole turns to at
  // most 180, angles below -180 go up to at least -180, so both ends are possible (540 -> 180,
  // -540 -> -180) and angles already in range are returned unchanged. Any finite angle works,
  // however many turns it holds; a non-finite one gives NaN.
  static float WrapAngle(float angle);
};

}  // namespace game
