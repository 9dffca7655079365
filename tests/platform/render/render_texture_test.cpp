#include "platform/render/render_texture.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/graphics.h"
#include "platform/render/texture2d.h"
#include "tests/platform/render/gl_test_support.h"

namespace platform {
namespace {

using RenderTextureTest = testing::GlTest;

std::unique_ptr<Texture2D> Quadrants() {
  auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, false, "quadrants");
  texture->SetPixel32(0, 0, Color32(255, 0, 0, 255));
  texture->SetPixel32(1, 0, Color32(0, 255, 0, 255));
  texture->SetPixel32(0, 1, Color32(0, 0, 255, 255));
  texture->SetPixel32(1, 1, Color32(255, 255, 255, 255));
  texture->SetFilterMode(FilterMode::Point);
  texture->Apply(false);
  return texture;
}

TEST_F(RenderTextureTest, BlitThenReadBackKeepsOrientationWithAndWithoutMultisampling) {
  auto source = Quadrants();
  for (int samples : {1, 4}) {
    SCOPED_TRACE(samples);
    auto target = RenderTexture::Create(8, 8, 24, samples, "target");
    ASSERT_TRUE(target);
    Graphics::Blit(source.get(), target.get());
    RenderTexture::SetActive(target.get());
    auto read = Texture2D::Create(8, 8, TextureFormat::RGB24, false);
    ASSERT_TRUE(read->ReadPixels(Rect(0, 0, 8, 8), 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(read->GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(read->GetPixel32(7, 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(read->GetPixel32(0, 7), Color32(0, 0, 255, 255));
    EXPECT_EQ(read->GetPixel32(7, 7), Color32(255, 255, 255, 255));
  }
}

TEST_F(RenderTextureTest, ReadsARectangleToAnOffsetAndRefusesOneOutsideTheTarget) {
  auto source = Quadrants();
  auto target = RenderTexture::Create(4, 4, 0, 1, "photoTarget");
  Graphics::Blit(source.get(), target.get());
  RenderTexture::SetActive(target.get());
  auto read = Texture2D::Create(3, 3, TextureFormat::RGBA32, false, "crop");
  ASSERT_TRUE(read->ReadPixels(Rect(2, 2, 2, 2), 1, 1));
  EXPECT_EQ(read->GetPixel32(2, 2), Color32(255, 255, 255, 255));
  EXPECT_EQ(read->GetPixel32(0, 0), Color32(0, 0, 0, 0));

  LogCapture capture;
  EXPECT_FALSE(read->ReadPixels(Rect(3, 0, 2, 2), 0, 0));
  EXPECT_TRUE(
      capture.Contains(LogLevel::Error, "is not inside render texture [photoTarget] of 4x4"));
  EXPECT_FALSE(read->ReadPixels(Rect(0, 0, 2, 2), 2, 2));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Texture2D [crop]: ReadPixels of 2x2 at (2, 2)"));
  EXPECT_FALSE(read->ReadPixels(Rect(0, 0, 0, 2), 0, 0));
  RenderTexture::SetActive(nullptr);
}

TEST_F(RenderTextureTest, ReleaseAndDestructionLeaveNoDanglingActiveTarget) {
  auto target = RenderTexture::Create(4, 4);
  ASSERT_TRUE(target->CreateStorage());
  target->Release();
  EXPECT_FALSE(target->IsCreated());
  RenderTexture::SetActive(target.get());
  target.reset();
  EXPECT_EQ(RenderTexture::Active(), nullptr);
}

TEST_F(RenderTextureTest, RefusesBadSizesByName) {
  LogCapture capture;
  EXPECT_EQ(RenderTexture::Create(0, 10, 24, 1, "rt"), nullptr);
  EXPECT_EQ(RenderTexture::Create(GraphicsDevice::MaxTextureSize() + 1, 10, 24, 1, "rt"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "RenderTexture [rt]: size 0x10 is not positive"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "exceeds the GL limit"));
}

}  // namespace
}  // namespace platform
