// What an animation clip needs from a renderer with blend shapes: weights addressed by shape
// name. A skinned mesh renderer implements this next to its Component base; the animation
// players find it on the object a channel's path names.
#pragma once

#include <string_view>

namespace platform {

class BlendShapeTarget {
 public:
  virtual ~BlendShapeTarget() = default;
  // Index of the shape named `name`, or -1.
  virtual int BlendShapeIndex(std::string_view name) const = 0;
  // Weights are 0..100 by convention; the target decides whether to clamp.
  virtual float GetBlendShapeWeight(int index) const = 0;
  virtual void SetBlendShapeWeight(int index, float weight) = 0;
};

}  // namespace platform
