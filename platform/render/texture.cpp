/*
 * Records the wrap and filter modes and turns them into GL sampler parameters. The setters make no
 * GL call and only mark the state dirty; the modes reach GL when ApplySamplerState runs on a bound
 * texture.
 */
#include "platform/render/texture.h"

#include "platform/render/gl.h"

namespace platform {

void Texture::SetWrapMode(TextureWrapMode mode) {
  wrapMode_ = mode;
  samplerDirty_ = true;
}

void Texture::SetFilterMode(FilterMode mode) {
  filterMode_ = mode;
  samplerDirty_ = true;
}

void Texture::ApplySamplerState(bool hasMips) const {
  GLint wrap = wrapMode_ == TextureWrapMode::Repeat  ? GL_REPEAT
               : wrapMode_ == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                                     : GL_MIRRORED_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = filterMode_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // A mipmap filter on a texture without mips would make it incomplete, so minifying then uses the
  // magnifying filter.
  GLint min = mag;
  if (hasMips) {
    min = filterMode_ == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
          : filterMode_ == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                : GL_LINEAR_MIPMAP_LINEAR;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}

}  // namespace platform
