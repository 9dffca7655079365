// Lets animation clips pose a skinned body's blend shapes by name.
//
// Put it on the object of a SkinnedMeshRenderer: the animation players look for a
// BlendShapeTarget on the object a channel names, and this component forwards the shape lookups
// and weights to the renderer beside it. Without a renderer (or a mesh) it knows no shape, so the
// channels are skipped as a missing shape would be.
#pragma once

#include <memory>
#include <string_view>

#include "platform/animation/blend_shape_target.h"
#include "platform/scene/component.h"

namespace platform {
class SkinnedMeshRenderer;
}

namespace game {

class BodyBlendShapes : public platform::Component, public platform::BlendShapeTarget {
 public:
  BodyBlendShapes() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  int BlendShapeIndex(std::string_view name) const override;
  float GetBlendShapeWeight(int index) const override;
  void SetBlendShapeWeight(int index, float weight) override;

 private:
  platform::SkinnedMeshRenderer* Body() const;
};

}  // namespace game
