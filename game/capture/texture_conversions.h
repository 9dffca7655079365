// Conversions between textures and render textures (the texture helpers of the game's Util).
#pragma once

#include <memory>

#include "platform/render/render_texture.h"
#include "platform/render/texture2d.h"

namespace game {

// A new ARGB32 texture (no mip chain, clamped) of the render texture's pixels. The render
// texture is left as the active target. Null (logged) without a source or a context.
std::unique_ptr<platform::Texture2D> RenderTexture2Texture2D(
    platform::RenderTexture* renderTexture);

// A new render texture of half the texture's size (integer division), without depth, holding
// the texture scaled down by a blit; it is left as the active target. Null (logged) without a
// source or when half the size is zero.
std::unique_ptr<platform::RenderTexture> Texture2D2RenderTexture(platform::Texture2D* texture2D);

}  // namespace game
