/*
 * Copies pixels between render textures and ordinary textures by way of the active render target.
 * One function reads a render texture back at full size, the other blits a texture into a new
 * render texture of half its size. Both hand the result to the caller and return null when it
 * cannot be made.
 */
#include "game/capture/texture_conversions.h"

#include "platform/core/log.h"
#include "platform/render/graphics.h"

namespace game {

std::unique_ptr<platform::Texture2D> RenderTexture2Texture2D(
    platform::RenderTexture* renderTexture) {
  if (renderTexture == nullptr) {
    platform::Log::Error("Util->RenderTexture2Texture2D: no render texture");
    return nullptr;
  }
  auto texture = platform::Texture2D::Create(renderTexture->Width(), renderTexture->Height(),
                                             platform::TextureFormat::ARGB32, false,
                                             renderTexture->Name() + " (read)");
  // Checked before the active target is switched, so a failed creation leaves that target as it
  // was.
  if (!texture) return nullptr;
  // ReadPixels takes its pixels from the active target, so the source has to be made active first;
  // it stays active even when the read fails.
  platform::RenderTexture::SetActive(renderTexture);
  if (!texture->ReadPixels(platform::Rect(0, 0, static_cast<float>(renderTexture->Width()),
                                          static_cast<float>(renderTexture->Height())),
                           0, 0)) {
    return nullptr;
  }
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  texture->Apply();
  return texture;
}

std::unique_ptr<platform::RenderTexture> Texture2D2RenderTexture(platform::Texture2D* texture2D) {
  if (texture2D == nullptr) {
    platform::Log::Error("Util->Texture2D2RenderTexture: no texture");
    return nullptr;
  }
  // Integer division drops the odd pixel: 5x3 gives 2x1, while a side of 1 gives 0 and no target.
  auto target = platform::RenderTexture::Create(texture2D->Width() / 2, texture2D->Height() / 2, 0,
                                                1, texture2D->Name() + " (half)");
  if (!target) return nullptr;
  platform::RenderTexture::SetActive(target.get());
  platform::Graphics::Blit(texture2D, target.get());
  return target;
}

}  // namespace game
