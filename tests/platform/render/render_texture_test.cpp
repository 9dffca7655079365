#include "platform/render/render_texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Formats other than RGBA read through a bounded buffer, a band of rows at a time: a rectangle
// taller than one band, read to an offset, lands row for row where an RGBA read puts it.
TEST_F(RenderTextureTest, ReadsTallerThanOneBandMatchTheRgbaReadInEveryFormat) {
  constexpr int kWidth = 300, kHeight = 260;
  auto pattern = Texture2D::Create(kWidth, kHeight, TextureFormat::RGBA32, false, "pattern");
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      pattern->SetPixel32(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 3), 255));
    }
  }
  pattern->SetFilterMode(FilterMode::Point);
  pattern->Apply(false);
  auto target = RenderTexture::Create(kWidth, kHeight, 0, 1, "bands");
  Graphics::Blit(pattern.get(), target.get());
  RenderTexture::SetActive(target.get());
  const Rect rect(5, 3, 290, 250);  // about 226 rows a band at this width
  auto expected = Texture2D::Create(kWidth, kHeight, TextureFormat::RGBA32, false);
  ASSERT_TRUE(expected->ReadPixels(rect, 2, 4));
  for (TextureFormat format :
       {TextureFormat::RGB24, TextureFormat::BGRA32, TextureFormat::ARGB32}) {
    SCOPED_TRACE(static_cast<int>(format));
    auto read = Texture2D::Create(kWidth, kHeight, format, false);
    ASSERT_TRUE(read->ReadPixels(rect, 2, 4));
    int mismatched = 0;
    for (int y = 4; y < 4 + 250; ++y) {
      for (int x = 2; x < 2 + 290; ++x)
        mismatched += read->GetPixel32(x, y) != expected->GetPixel32(x, y);
    }
    EXPECT_EQ(mismatched, 0);
  }
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(expected->GetPixel32(2, 4), Color32(5, 3, 5 * 7 + 3 * 3, 255));
  EXPECT_EQ(expected->GetPixel32(291, 253),
            Color32(uint8_t(294), 252, uint8_t(294 * 7 + 252 * 3), 255));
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

// What the GL side of `texture` holds now (blitted 1:1 and read back as RGBA).
std::vector<Color32> GpuPixels(Texture2D& texture) {
  auto target = RenderTexture::Create(texture.Width(), texture.Height(), 0, 1, "readback");
  Graphics::Blit(&texture, target.get());
  RenderTexture::SetActive(target.get());
  auto read = Texture2D::Create(texture.Width(), texture.Height(), TextureFormat::RGBA32, false);
  EXPECT_TRUE(read->ReadPixels(
      Rect(0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())), 0, 0));
  RenderTexture::SetActive(nullptr);
  return read->GetPixels32();
}

// Uploads send only the changed rectangle, into one GL texture or, double buffered, into the
// one the last draws did not sample: after every Apply the texture drawn holds every write so
// far, in every format (the ARGB and BGRA ones convert the rectangle on the way up).
TEST_F(RenderTextureTest, PartialUploadsKeepTheDrawnTextureWholeInEveryFormatAndBuffering) {
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::BGRA32,
                               TextureFormat::ARGB32}) {
    for (bool doubled : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(format)) + (doubled ? " doubled" : " single"));
      auto texture = Texture2D::Create(13, 9, format, false, "painted");
      texture->SetFilterMode(FilterMode::Point);
      texture->SetDoubleBuffered(doubled);
      texture->Fill(Color32(10, 20, 30, 255));
      texture->Apply(false);
      EXPECT_EQ(GpuPixels(*texture), texture->GetPixels32());
      // Writes in different corners, each batch applied; one batch of none.
      const int spots[][4] = {
          {0, 0, 2, 1}, {11, 7, 2, 2}, {5, 3, 1, 4}, {0, 0, 0, 0}, {12, 0, 1, 9}};
      uint8_t shade = 40;
      for (const auto& spot : spots) {
        for (int y = spot[1]; y < spot[1] + spot[3]; ++y) {
          for (int x = spot[0]; x < spot[0] + spot[2]; ++x) {
            texture->SetPixel32(x, y, Color32(shade, uint8_t(255 - shade), 7, 255));
          }
        }
        const RectInt changed = texture->ChangedRect();
        EXPECT_EQ(changed.width, spot[2]);
        texture->Apply(false);
        EXPECT_EQ(texture->ChangedRect().width, 0);
        EXPECT_EQ(GpuPixels(*texture), texture->GetPixels32());
        shade = static_cast<uint8_t>(shade + 50);
      }
      // A block written from a buffer lands where it was put.
      const std::vector<Color32> block(6, Color32(200, 100, 50, 255));
      texture->SetPixels32(11, 7, 3, 2, block.data(), 3);  // clipped at the right edge
      EXPECT_EQ(texture->ChangedRect(), RectInt(11, 7, 2, 2));
      texture->Apply(false);
      EXPECT_EQ(GpuPixels(*texture), texture->GetPixels32());
      EXPECT_EQ(texture->GetPixel32(12, 8), Color32(200, 100, 50, 255));
    }
  }
}

// A read that copies on the GPU as well reads what ReadPixels reads and leaves the texture drawn
// equal to its pixels without an upload: into a new texture in every format (odd widths, an
// offset rectangle), and into one whose GL texture lacks a write outside the rectangle (still
// sent by Apply) and one inside it (read over).
TEST_F(RenderTextureTest, ReadsWithAGpuCopyKeepTheDrawnTextureEqualToThePixels) {
  auto source = Quadrants();
  auto target = RenderTexture::Create(8, 8, 0, 1, "quadrants");  // blended between the corners
  Graphics::Blit(source.get(), target.get());
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::BGRA32,
                               TextureFormat::ARGB32}) {
    SCOPED_TRACE(static_cast<int>(format));
    RenderTexture::SetActive(target.get());
    auto expected = Texture2D::Create(7, 5, format, false, "expected");
    ASSERT_TRUE(expected->ReadPixels(Rect(1, 2, 7, 5), 0, 0));
    auto whole = Texture2D::Create(7, 5, format, false, "whole");
    ASSERT_TRUE(whole->ReadPixelsWithGpuCopy(Rect(1, 2, 7, 5), 0, 0));
    EXPECT_EQ(whole->ChangedRect().width, 0);  // nothing left to send
    EXPECT_EQ(whole->RawData(), expected->RawData());

    auto part = Texture2D::Create(5, 4, format, false, "part");
    part->Fill(Color32(10, 20, 30, 255));
    part->Apply(false);
    part->SetPixel32(0, 0, Color32(1, 2, 3, 255));  // outside the rectangle read
    part->SetPixel32(3, 2, Color32(4, 5, 6, 255));  // inside it
    RenderTexture::SetActive(target.get());
    ASSERT_TRUE(part->ReadPixelsWithGpuCopy(Rect(3, 3, 3, 3), 2, 1));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(part->GetPixel32(3, 2), expected->GetPixel32(3, 2));  // (4, 4) of the target
    EXPECT_EQ(part->GetPixel32(0, 0), Color32(1, 2, 3, 255));
    EXPECT_EQ(part->ChangedRect().width, 4);  // the write outside is still to be sent
    part->Apply(false);
    whole->Apply(false);
    EXPECT_EQ(GpuPixels(*part), part->GetPixels32());
    EXPECT_EQ(GpuPixels(*whole), whole->GetPixels32());
  }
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
