// Filled textures.
#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/render/texture2d.h"

namespace game {

class TextureTool {
 public:
  TextureTool() = delete;
  // A new width x height BGRA32 texture without mip chain, every pixel `defaultColor`, applied.
  // Null (logged) for a size the engine refuses.
  static std::unique_ptr<platform::Texture2D> Create(int width, int height,
                                                     const platform::Color& defaultColor);
};

}  // namespace game
