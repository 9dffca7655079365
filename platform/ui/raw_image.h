// Raw images: a texture drawn over the rect through a uv rectangle, tinted by the colour.
#pragma once

#include "platform/math/rect.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace platform {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage& other) = default;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // Null draws plain white in the colour.
  Texture* GetTexture() const { return texture_.Get(); }
  void SetTexture(Texture* texture);
  Texture* MainTexture() const override { return texture_.Get(); }

  // The part of the texture shown, normalized; (0, 0, 1, 1) shows all of it.
  Rect UvRect() const { return uvRect_; }
  void SetUvRect(Rect uv);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Handle<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace platform
