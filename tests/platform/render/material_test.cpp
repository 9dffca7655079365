/*
 * Checks how a material answers for its shader's properties: defaults when unset, own values after
 * a set, and a logged error with a neutral value when the shader has no such property. Copies
 * share the shader but keep their own values, and textures are observed rather than owned. Tests
 * that expect errors open a LogCapture first, then count or search what was logged. The shaders
 * themselves are looked up by name.
 */
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/texture2d.h"

namespace platform {
namespace {

TEST(MaterialTest, UnsetPropertiesReadAsTheShaderDefaults) {
  Material skin(Shader::Find("BrowSalon/Skin"), "skin");
  EXPECT_EQ(skin.GetFloat("_DetailAlpha"), 1.0f);
  EXPECT_EQ(skin.GetFloat("_MainTex2Alpha"), 0.0f);
  EXPECT_EQ(skin.MainColor(), Color(1, 1, 1, 1));
  EXPECT_EQ(skin.GetTexture("_Detail"), nullptr);
}

TEST(MaterialTest, ACopyIsAnInstanceWhoseChangesStayItsOwn) {
  auto detail = Texture2D::Create(4, 4);
  Material skin(Shader::Find("BrowSalon/Skin"), "skin");
  skin.SetColor("_DetailColor", Color(1, 0, 0, 1));
  Material instance(skin);
  instance.SetTexture("_Detail", detail.get());
  instance.SetColor("_DetailColor", Color(0, 1, 0, 1));
  EXPECT_EQ(skin.GetColor("_DetailColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(skin.GetTexture("_Detail"), nullptr);
  EXPECT_EQ(instance.GetTexture("_Detail"), detail.get());
  EXPECT_EQ(instance.GetShader(), skin.GetShader());
  // Both materials are still alive here, so the null read below comes from the texture's end and
  // not from the material's.
  detail.reset();  // textures are observed: a destroyed one reads as none
  EXPECT_EQ(instance.GetTexture("_Detail"), nullptr);
}

TEST(MaterialTest, PropertiesTheShaderLacksOrOfAnotherKindAreErrorsWithNeutralReads) {
  Material strand(Shader::Find("BrowSalon/EyebrowStrand"), "brow");
  LogCapture capture;
  strand.SetFloat("_DetailAlpha", 0.5f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "Material [brow]: SetFloat: shader [BrowSalon/EyebrowStrand] has no "
                               "property [_DetailAlpha]"));
  // The neutral reads are 0 for a float and transparent black for a colour, and each read logs an
  // error as well.
  EXPECT_EQ(strand.GetFloat("_DetailAlpha"), 0.0f);
  EXPECT_EQ(strand.GetColor("_Nope"), Color(0, 0, 0, 0));
  strand.SetFloat("_SColor", 1.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "property [_SColor] of shader "
                               "[BrowSalon/EyebrowStrand] is a colour, not a float"));
  // Four errors: the refused SetFloat, the two reads of missing properties, and the float set on a
  // colour.
  EXPECT_EQ(capture.Count(LogLevel::Error), 4);
  EXPECT_FALSE(strand.HasProperty("_Detail"));
  EXPECT_TRUE(strand.HasProperty("_SColor"));
}

TEST(MaterialTest, EveryBuiltInShaderExistsAndUnknownNamesAreErrors) {
  for (const char* name :
       {"BrowSalon/Skin", "BrowSalon/EyebrowStrand", "BrowSalon/VertexColor", "BrowSalon/Unlit",
        "BrowSalon/Lit", "BrowSalon/Sprite", "BrowSalon/UI"}) {
    EXPECT_NE(Shader::Find(name), nullptr) << name;
  }
  LogCapture capture;
  EXPECT_EQ(Shader::Find("Standard"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no shader named [Standard]"));
}

}  // namespace
}  // namespace platform
