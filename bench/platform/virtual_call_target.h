// The target of the frame benchmark's baseline: a plain virtual method whose implementation
// lives in another translation unit, so the compiler cannot guess the dynamic type and inline
// the call away. That keeps the baseline an actual virtual call, like the engine's hook calls.
#pragma once

#include <memory>

namespace platform::bench {

struct VirtualCallTarget {
  virtual ~VirtualCallTarget() = default;
  virtual void Update() = 0;
};

std::unique_ptr<VirtualCallTarget> MakeVirtualCallTarget();

}  // namespace platform::bench
