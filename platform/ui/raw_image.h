// Raw images: a texture drawn over the rect through a uv rectangle, tinted by the colour.
#pragma once

#include "platform/math/rect.h"
#include "platform/ui/graphic.h"

namespace platform {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage& other) = default;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // The part of the texture shown, normalized; (0, 0, 1, 1) shows all of it.
  Rect UvRect() const { return uvRect_; }
  void SetUvRect(Rect uv);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace platform
