// What every texture has: a size, a wrap mode, a filter mode, and a GL texture to sample.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace platform {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture : public Object {
 public:
  explicit Texture(std::string name, int width, int height)
      : Object(std::move(name)), width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  TextureWrapMode WrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode);
  FilterMode Filter() const { return filterMode_; }
  void SetFilterMode(FilterMode mode);

  // Binds the GL texture to GL_TEXTURE_2D of the active texture unit, pending uploads and
  // sampler settings done first, and returns its name; 0 (nothing bound) without a context.
  virtual unsigned BindForSampling() = 0;

 protected:
  // Applies the wrap and filter modes to the bound GL_TEXTURE_2D.
  void ApplySamplerState(bool hasMips) const;
  void MarkSamplerDirty() { samplerDirty_ = true; }
  bool samplerDirty_ = true;
  int width_;
  int height_;

 private:
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  FilterMode filterMode_ = FilterMode::Bilinear;
};

}  // namespace platform
