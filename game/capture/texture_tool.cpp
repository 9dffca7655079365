#include "game/capture/texture_tool.h"

#include <vector>

namespace game {

std::unique_ptr<platform::Texture2D> TextureTool::Create(int width, int height,
                                                         const platform::Color& defaultColor) {
  auto texture = platform::Texture2D::Create(width, height, platform::TextureFormat::BGRA32, false,
                                             "TextureTool texture");
  if (!texture) return nullptr;
  std::vector<platform::Color> colors(static_cast<size_t>(width) * height, defaultColor);
  texture->SetPixels(colors);
  texture->Apply();
  return texture;
}

}  // namespace game
