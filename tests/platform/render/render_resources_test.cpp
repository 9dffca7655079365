/*
 * Checks loading textures, sprites and materials by path, and the errors logged when a file is
 * bad. The fixture registers the loaders, points the shared Resources root at a temporary folder
 * and puts one PNG there. Each test then writes its own files and loads them by a path relative to
 * that root, without the extension.
 */
#include "platform/render/render_resources.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

class RenderResourcesTest : public ::testing::Test {
 protected:
  // The marked pixel sits in the last column and row of a 4x2 image, so a flip on either axis
  // during the PNG round trip would move it.
  RenderResourcesTest() {
    RegisterRenderResources();
    Resources::SetRoot(folder_.Path());
    auto texture = Texture2D::Create(4, 2, TextureFormat::RGBA32, false);
    texture->SetPixel32(3, 1, Color32(9, 8, 7, 255));
    std::vector<uint8_t> png = texture->EncodeToPNG();
    WriteFileAtomically(folder_ / "faces" / "skin.png", std::string(png.begin(), png.end()));
  }
  // The root and the loaded assets are static state that outlives a test. folder_ is destroyed
  // after this body, so its files still exist during the unload.
  ~RenderResourcesTest() override {
    Resources::UnloadAll();
    Resources::SetRoot({});
  }
  // The text ends at its first zero byte, so real PNG data goes through a std::string built from
  // iterators instead.
  void Write(const char* name, const char* text) { WriteFileAtomically(folder_ / name, text); }
  testing::TempFolder folder_;
};

TEST_F(RenderResourcesTest, TexturesSpritesAndMaterialsLoadByPath) {
  Handle<Texture2D> texture = Resources::Load<Texture2D>("faces/skin");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel32(3, 1), Color32(9, 8, 7, 255));
  Handle<Sprite> sprite = Resources::Load<Sprite>("faces/skin");
  ASSERT_TRUE(sprite);
  // Pointer equality: the sprite, and the material below, must share the texture already loaded,
  // not a second copy.
  EXPECT_EQ(sprite->GetTexture(), texture.Get());
  EXPECT_EQ(sprite->TextureRect(), Rect(0, 0, 4, 2));
  Write("skin.json", R"({"shader": "BrowSalon/Skin", "colors": {"_DetailColor": [1, 0, 0]},
        "floats": {"_DetailAlpha": 0.25}, "textures": {"_MainTex": "faces/skin"}})");
  Handle<Material> material = Resources::Load<Material>("skin");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->GetShader()->Name(), "BrowSalon/Skin");
  EXPECT_EQ(material->GetColor("_DetailColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(material->GetFloat("_DetailAlpha"), 0.25f);
  EXPECT_EQ(material->MainTexture(), texture.Get());
}

TEST_F(RenderResourcesTest, MalformedMaterialsAreReportedWithWhatIsWrong) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{", "not a JSON object"},
      {R"({"colors": {}})", "needs a \"shader\" name"},
      {R"({"shader": "Nope"})", "unknown shader [Nope]"},
      {R"({"shader": "BrowSalon/Unlit", "floats": {"_DetailAlpha": 1}})",
       "shader has no property [_DetailAlpha]"},
      {R"({"shader": "BrowSalon/Unlit", "colors": {"_Color": "red"}})", "colour [_Color]"},
      {R"({"shader": "BrowSalon/Unlit", "textures": {"_MainTex": "missing"}})",
       "texture [_MainTex] cannot be loaded"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Names run from bad0 to bad5, so no case can be answered by the file of an earlier one.
    const std::string name = "bad" + std::to_string(index++);
    Write((name + ".json").c_str(), c.text);
    // Built anew for each case, so an earlier error cannot satisfy this expectation.
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<Material>(name)) << c.text;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message)) << c.message;
  }
}

TEST_F(RenderResourcesTest, ACorruptImageLoadsAsNothing) {
  Write("broken.png", "\x89PNG\r\n\x1a\n garbage");
  LogCapture capture;
  EXPECT_FALSE(Resources::Load<Texture2D>("broken"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Texture2D [broken.png]: cannot decode image"));
}

}  // namespace
}  // namespace platform
