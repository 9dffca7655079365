#include "game/capture/texture_tool.h"

namespace game {

std::unique_ptr<platform::Texture2D> TextureTool::Create(int width, int height,
                                                         const platform::Color& defaultColor) {
  auto texture = platform::Texture2D::Create(width, height, platform::TextureFormat::BGRA32, false,
                                             "TextureTool texture");
  if (!texture) return nullptr;
  // One encoded pixel copied across the storage: a float colour per pixel would be a temporary
  // four times the texture's size.
  texture->Fill(platform::Color32(defaultColor));
  texture->Apply();
  return texture;
}

}  // namespace game
