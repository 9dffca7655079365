#include "game/sculpt/math_util.h"

#include <cmath>
#include <limits>

namespace game {

bool MathUtil::Approximately(float a, float b, float errorRange) {
  return std::fabs(a - b) <= errorRange;
}

float MathUtil::WrapAngle(float angle) {
  if (!std::isfinite(angle)) return std::numeric_limits<float>::quiet_NaN();
  // Taking whole turns off one at a time never ends for huge angles (where 360 is below the
  // float's resolution); fmod removes them exactly and keeps the sign, so the single steps below
  // give the same ends as turning one turn at a time.
  if (angle > 180.0f || angle < -180.0f) angle = std::fmod(angle, 360.0f);
  if (angle > 180.0f) angle -= 360.0f;
  if (angle < -180.0f) angle += 360.0f;
  return angle;
}

}  // namespace game
