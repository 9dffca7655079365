// Images: a sprite (or plain white without one) tinted by the colour, drawn over the rect whole
// ("simple") or in part ("filled": horizontally, vertically or radially by the fill amount).
//
// Radial 360 fill sweeps from the fill origin (bottom, right, top or left edge midpoint) around
// the centre, clockwise on screen by default; the angle is measured in the rect's normalized
// space, so a fill of 0.125 from the top of any rectangle reaches its corner.
#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 as below.
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
 public:
  Image() = default;
  Image(const Image& other) = default;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Sprite* GetSprite() const { return sprite_.Get(); }
  void SetSprite(Handle<Sprite> sprite);
  ImageType Type() const { return type_; }
  void SetType(ImageType type);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  // Sizes the rect to the sprite's pixel size at 100 pixels per unit (a sprite of another
  // density scales accordingly). Without a sprite nothing changes.
  void SetNativeSize();

  Texture* MainTexture() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void AddRadial(VertexHelper& vh, const Rect& r, const Rect& uv, Color32 color) const;

  Handle<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
};

}  // namespace platform
