// Component-wise closeness for vectors in tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/math/rotation.h"

namespace platform::testing {

inline void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace platform::testing
