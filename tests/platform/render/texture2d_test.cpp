/*
 * Checks how textures store, sample and exchange pixels. The Texture2D tests write single texels
 * or whole arrays and compare the raw bytes, the wrapped and filtered reads and the logged
 * refusals. The PNG tests encode a texture, decode the bytes again through Texture2D or
 * DecodeImage, and then damage the bytes to see the decoder refuse them. Row 0 is the bottom row
 * throughout, and each test makes its own textures, so no pixels pass between tests.
 */
#include "platform/render/texture2d.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/png_codec.h"

namespace platform {
namespace {

TEST(Texture2DTest, EveryFormatStoresItsByteOrderAndReadsBackTheColour) {
  struct Case {
    TextureFormat format;
    std::vector<uint8_t> bytes;  // of Color32(10, 20, 30, 40)
    Color32 readBack;
  };
  const Case cases[] = {
      {TextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}},
      {TextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {TextureFormat::ARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}},
      {TextureFormat::BGRA32, {30, 20, 10, 40}, {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FormatName(c.format)));
    auto texture = Texture2D::Create(2, 2, c.format, false);
    ASSERT_TRUE(texture);
    texture->SetPixel32(1, 1, Color32(10, 20, 30, 40));
    const auto& raw = texture->RawData();
    // Texel (1, 1) of a 2 x 2 texture is number 1 * 2 + 1 = 3, the last one. For RGB24 it starts
    // at byte 9, and reading on to the end must give just its 3 bytes, so padding after it would
    // fail too.
    const size_t offset = 3 * BytesPerPixel(c.format);
    EXPECT_EQ(std::vector<uint8_t>(raw.begin() + offset, raw.end()), c.bytes);
    EXPECT_EQ(texture->GetPixel32(1, 1), c.readBack);
  }
}

TEST(Texture2DTest, ReadsOutsideWrapOrClampAndWritesOutsideAreIgnored) {
  auto texture = Texture2D::Create(4, 1, TextureFormat::RGBA32, false);
  for (int x = 0; x < 4; ++x) texture->SetPixel32(x, 0, Color32(uint8_t(x * 10), 0, 0, 255));
  // If these writes wrapped as reads do, they would land on texels 0 and 3, and the reads below
  // that expect 0 and 30 would give 99.
  texture->SetPixel32(4, 0, Color32(99, 99, 99, 99));
  texture->SetPixel32(-1, 0, Color32(99, 99, 99, 99));
  EXPECT_EQ(texture->GetPixel32(5, 0).r, 10);  // repeat
  EXPECT_EQ(texture->GetPixel32(-1, 0).r, 30);
  texture->SetWrapMode(TextureWrapMode::Clamp);
  EXPECT_EQ(texture->GetPixel32(5, 0).r, 30);
  EXPECT_EQ(texture->GetPixel32(-3, 0).r, 0);
  texture->SetWrapMode(TextureWrapMode::Mirror);
  // Mirrored, 4 reflects to texel 3 and -1 to texel 0.
  EXPECT_EQ(texture->GetPixel32(4, 0).r, 30);
  EXPECT_EQ(texture->GetPixel32(-1, 0).r, 0);
}

TEST(Texture2DTest, BilinearSamplesBetweenTexelCentres) {
  auto texture = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
  texture->SetPixel(0, 0, Color(0, 0, 0, 1));
  texture->SetPixel(1, 0, Color(1, 1, 1, 1));
  texture->SetWrapMode(TextureWrapMode::Clamp);
  // With two texels the centres lie at u = 0.5 / 2 = 0.25 and 1.5 / 2 = 0.75, so u = 0.5 mixes
  // both equally.
  EXPECT_NEAR(texture->GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-6);  // centre of texel 0
  EXPECT_NEAR(texture->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-6);
  EXPECT_NEAR(texture->GetPixelBilinear(0.75f, 0.5f).r, 1.0f, 1e-6);
  EXPECT_NEAR(texture->GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-6);
  texture->SetWrapMode(TextureWrapMode::Repeat);
  // At u = 0 the left neighbour wraps round to the white texel.
  EXPECT_NEAR(texture->GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-6);
}

TEST(Texture2DTest, SetPixelsRefusesAWrongCountAndKeepsThePixels) {
  auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, false, "photo");
  texture->SetPixel32(0, 0, Color32(1, 2, 3, 4));
  LogCapture capture;
  std::vector<Color> three(3, Color::White());
  EXPECT_FALSE(texture->SetPixels(three));
  EXPECT_TRUE(
      capture.Contains(LogLevel::Error, "Texture2D [photo]: SetPixels got 3 colours for 4"));
  // A refused call must not have written some of its colours first.
  EXPECT_EQ(texture->GetPixel32(0, 0), Color32(1, 2, 3, 4));
  std::vector<Color> four(4, Color(1, 0, 0, 1));
  EXPECT_TRUE(texture->SetPixels(four));
  EXPECT_EQ(texture->GetPixels32()[3], Color32(255, 0, 0, 255));
}

TEST(Texture2DTest, RefusesSizesThatAreNotPositiveOrBeyondTheLimit) {
  struct Case {
    int width, height;
    const char* message;
  };
  const Case cases[] = {
      {0, 4, "Texture2D [bad]: size 0x4 is not positive"},
      {4, -2, "Texture2D [bad]: size 4x-2 is not positive"},
      {1 << 20, 4, "exceeds the GL limit"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(Texture2D::Create(c.width, c.height, TextureFormat::RGBA32, false, "bad"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message)) << c.message;
  }
}

TEST(PngTest, RoundTripKeepsPixelsAndRowOrder) {
  for (TextureFormat format : {TextureFormat::RGB24, TextureFormat::BGRA32}) {
    auto texture = Texture2D::Create(3, 2, format, false);
    texture->SetPixel32(0, 0, Color32(255, 0, 0, 255));  // bottom left
    texture->SetPixel32(2, 1, Color32(0, 0, 255, 128));  // top right
    std::vector<uint8_t> png = texture->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto decoded = Texture2D::FromPng(png, "decoded");
    ASSERT_TRUE(decoded);
    // The decoded format depends on whether the source had alpha, not on its byte order: BGRA32
    // comes back as RGBA32 with the same colours.
    EXPECT_EQ(decoded->Format(), HasAlpha(format) ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    EXPECT_EQ(decoded->Width(), 3);
    EXPECT_EQ(decoded->Height(), 2);
    EXPECT_EQ(decoded->GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(decoded->GetPixel32(2, 1),
              HasAlpha(format) ? Color32(0, 0, 255, 128) : Color32(0, 0, 255, 255));
  }
  // The top row of the file is the texture's top row.
  auto texture = Texture2D::Create(1, 2, TextureFormat::RGB24, false);
  texture->SetPixel32(0, 1, Color32(7, 8, 9, 255));
  std::vector<uint8_t> png = texture->EncodeToPNG();
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), 64, image, error));
  EXPECT_EQ(image.pixels[3], 7);  // bottom row first in memory: row 1 starts at byte 3
}

TEST(PngTest, CorruptTruncatedOrOversizedImagesAreRefusedByName) {
  auto texture = Texture2D::Create(8, 8, TextureFormat::RGBA32, false);
  for (int i = 0; i < 64; ++i) texture->SetPixel32(i % 8, i / 8, Color32(uint8_t(i * 3), 1, 2, 3));
  std::vector<uint8_t> png = texture->EncodeToPNG();
  std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The first 8 bytes are the PNG signature alone, with no chunk after it.
  std::vector<uint8_t> header(png.begin(), png.begin() + 8);
  // A valid header claiming 17000 x 16 pixels: refused before decoding.
  std::vector<uint8_t> huge = png;
  // PNG numbers are big-endian: 0x4268 is 16384 + 512 + 104 = 17000, and 0x10 is 16. The width
  // sits at byte 16 and the height at byte 20, after the 8-byte signature and the first chunk's
  // length and type.
  const uint8_t wide[4] = {0x00, 0x00, 0x42, 0x68};
  const uint8_t high[4] = {0x00, 0x00, 0x00, 0x10};
  std::copy(wide, wide + 4, huge.begin() + 16);
  std::copy(high, high + 4, huge.begin() + 20);
  for (const auto* bytes : {&truncated, &garbage, &header, &huge}) {
    // Each input gets a new capture, so an error logged for an earlier one cannot satisfy the
    // check.
    LogCapture capture;
    EXPECT_EQ(Texture2D::FromPng(*bytes, "face.png"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Texture2D [face.png]: cannot decode image"));
  }
  LogCapture capture;
  EXPECT_FALSE(texture->LoadImage(truncated));
  // A failed LoadImage keeps the texture's old width, and the failure is logged once, not at
  // several levels.
  EXPECT_EQ(texture->Width(), 8);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  std::string error;
  DecodedImage image;
  EXPECT_FALSE(DecodeImage(huge.data(), huge.size(), 16384, image, error));
  EXPECT_NE(error.find("17000x16 exceeds 16384"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
