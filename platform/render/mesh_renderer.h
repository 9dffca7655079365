// Draws the mesh of the object's MeshFilter, sub-mesh i with material i.
#pragma once

#include "platform/render/renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Bounds WorldBounds() const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace platform
