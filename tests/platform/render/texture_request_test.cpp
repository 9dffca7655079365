/*
 * Loads PNG files through TextureRequest, which is made for an address, sent, waited for and then
 * asked for its texture. Success leaves no error and a texture that can be taken once; failure
 * still completes the request, with an error text and no texture.
 */
#include "platform/render/texture_request.h"

#include <gtest/gtest.h>

#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

TEST(TextureRequestTest, LoadsAFileAddressInTheBackground) {
  testing::TempFolder folder;
  auto texture = Texture2D::Create(3, 2, TextureFormat::RGBA32, false);
  texture->SetPixel32(2, 1, Color32(1, 2, 3, 4));
  std::vector<uint8_t> png = texture->EncodeToPNG();
  // Built from iterators, the string keeps the zero bytes inside the PNG.
  WriteFileAtomically(folder / "t.png", std::string(png.begin(), png.end()));
  auto request = TextureRequest::GetTexture("file://" + (folder / "t.png").string());
  EXPECT_EQ(request->TakeTexture(), nullptr);  // not sent yet
  request->SendWebRequest();
  request->WaitForCompletion();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "");
  auto loaded = request->TakeTexture();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetPixel32(2, 1), Color32(1, 2, 3, 4));
  EXPECT_EQ(request->TakeTexture(), nullptr);  // once only
}

TEST(TextureRequestTest, MissingFilesCorruptImagesAndOtherSchemesReportErrors) {
  testing::TempFolder folder;
  WriteFileAtomically(folder / "bad.png", "not an image");
  // The cases fail at different points: no file to read, bytes that are no image, and a scheme
  // other than file.
  for (std::string url :
       {"file://" + (folder / "none.png").string(), "file://" + (folder / "bad.png").string(),
        std::string("http://x/y.png")}) {
    auto request = TextureRequest::GetTexture(url);
    request->SendWebRequest();
    request->WaitForCompletion();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Error().empty()) << url;
    EXPECT_EQ(request->TakeTexture(), nullptr);
  }
}

}  // namespace
}  // namespace platform
