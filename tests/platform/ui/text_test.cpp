/*
 * Tests text from bytes to quads: decoding UTF-8, rasterizing glyphs into the font's atlas, then
 * wrapping, aligning and scaling the laid-out lines. The layout tests put a text on the fixture's
 * canvas, change one setting at a time and lay it out again, judging the result by its line count,
 * width and quad edges. The default font is shared state: two tests replace it through
 * Font::SetDefaultPath, and the empty path brings back a usable one.
 */
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/render/texture2d.h"
#include "platform/ui/font.h"
#include "platform/ui/utf8.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

TEST(Utf8Test, DecodesValidTextAndReplacesEachBadSequence) {
  struct Case {
    const char* text;
    std::u32string decoded;
    bool valid;
  };
  // Some literals are split in two because a hex escape takes in every hex digit after it:
  // unsplit, the b after \x80 would become part of the escape. Each malformed sequence yields one
  // U+FFFD however long it is, so the three surrogate bytes give one character, not three.
  const Case cases[] = {
      {"Niveau é", U"Niveau \u00E9", true},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", U"\u4E2D\U0001F600", true},
      {"a\x80"
       "b",
       U"a\uFFFDb", false},        // stray continuation byte
      {"\xC3", U"\uFFFD", false},  // truncated at the end
      {"\xC3"
       "A",
       U"\uFFFDA", false},                     // truncated before the next character
      {"\xC0\xAF", U"\uFFFD", false},          // overlong
      {"\xED\xA0\x80", U"\uFFFD", false},      // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD", false},  // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a decoder that never writes it fails in both
    // kinds of case.
    bool valid = !c.valid;
    EXPECT_EQ(DecodeUtf8(c.text, &valid), c.decoded) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
  }
}

class TextTest : public testing::UiFixture {
 protected:
  Text* TextAt(Rect rect, const char* value, int size = 40) {
    Text* text = Element("text", rect)->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetText(value);
    return text;
  }
  // The right edge of the rightmost quad, or -1e9 when the layout has no quads.
  static float Right(const TextLayoutResult& r) {
    float x = -1e9f;
    for (const GlyphQuad& q : r.quads) x = std::max(x, q.position.XMax());
    return x;
  }
  static float Left(const TextLayoutResult& r) {
    float x = 1e9f;
    for (const GlyphQuad& q : r.quads) x = std::min(x, q.position.x);
    return x;
  }
};

TEST_F(TextTest, TheDefaultFontRasterizesGlyphsIntoItsAtlas) {
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr) << "DejaVuSans.ttf (fonts-dejavu-core) should be installed";
  const GlyphMetrics& e = font->Glyph(U'e', 40);
  const GlyphMetrics& eAcute = font->Glyph(U'\u00E9', 40);
  EXPECT_GT(e.width, 10);
  EXPECT_GT(eAcute.height, e.height);  // the accent stands above the letter
  // x + y * size numbers each atlas pixel uniquely, so different values mean the two glyphs start
  // at different places.
  EXPECT_NE(eAcute.atlasX + eAcute.atlasY * font->AtlasSize(),
            e.atlasX + e.atlasY * font->AtlasSize());
  FontLineMetrics m = font->LineMetrics(40);
  EXPECT_GT(m.ascender, 30.0f);
  EXPECT_LT(m.descender, 0.0f);
  // The descender is negative, so subtracting it adds the depth below the baseline to the height
  // above it.
  EXPECT_NEAR(m.lineHeight, m.ascender - m.descender, 2.0f);
}

// Sizing a text rasterizes nothing; drawn glyphs that do not fit grow the atlas, every glyph
// keeping its place and its pixels, in the same texture (materials hold it).
TEST_F(TextTest, MeasuringLeavesTheAtlasAndAFullAtlasGrowsKeepingItsGlyphs) {
  Font::SetDefaultPath("");  // a fresh default font, its atlas at the first size
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->AtlasSize(), Font::kFirstAtlasSize);
  Text* text = TextAt({0, 0, 300, 400}, "Bonjour tout le monde");
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  // Read before the 25 sizes from 60 down to 12 are measured; an unchanged version afterwards
  // shows that measuring added no glyph.
  const uint64_t version = font->AtlasVersion();
  for (int size = 60; size > 10; size -= 2) {
    text->SetFontSize(size);
    EXPECT_GT(text->PreferredWidth(), 0.0f);
    EXPECT_GT(text->PreferredHeight(), 0.0f);
  }
  EXPECT_EQ(font->AtlasVersion(), version);
  text->SetFontSize(40);
  EXPECT_NEAR(text->PreferredWidth(), text->Layout().width, 0.01f);

  // A copy, not a reference, so the comparisons after the growth are with the values from before
  // it.
  const GlyphMetrics first = font->Glyph(U'g', 40);
  // Copies a glyph's rectangle row by row, one byte per pixel. The atlas size is the row stride
  // and is read anew on each call, so the same lambda works before and after the growth.
  auto pixelsOf = [font](const GlyphMetrics& g) {
    std::vector<uint8_t> out;
    for (int y = g.atlasY; y < g.atlasY + g.height; ++y) {
      const auto row = font->AtlasPixels().begin() + static_cast<ptrdiff_t>(y) * font->AtlasSize();
      out.insert(out.end(), row + g.atlasX, row + g.atlasX + g.width);
    }
    return out;
  };
  const std::vector<uint8_t> firstPixels = pixelsOf(first);
  Texture2D* texture = font->AtlasTexture();
  ASSERT_NE(texture, nullptr);
  const uint64_t generation = font->AtlasGeneration();
  // Stops at the first growth; if all 26 capitals at size 120 still fit, the assertion below
  // fails.
  for (char32_t c = U'A'; c <= U'Z' && font->AtlasSize() == Font::kFirstAtlasSize; ++c) {
    font->Glyph(c, 120);
  }
  ASSERT_GT(font->AtlasSize(), Font::kFirstAtlasSize);
  EXPECT_GT(font->AtlasGeneration(), generation);
  const GlyphMetrics& again = font->Glyph(U'g', 40);
  EXPECT_EQ(again.atlasX, first.atlasX);
  EXPECT_EQ(again.atlasY, first.atlasY);
  EXPECT_EQ(pixelsOf(again), firstPixels);
  EXPECT_EQ(font->AtlasTexture(), texture);
  EXPECT_EQ(texture->Width(), font->AtlasSize());
  // The texture's alpha at the glyph's middle must equal the byte saved before the growth. In the
  // saved copy the stride is the glyph's own width: for a glyph 20 wide and 30 high the index is
  // 15 * 20 + 10 = 310.
  EXPECT_EQ(texture->GetPixel32(first.atlasX + first.width / 2, first.atlasY + first.height / 2).a,
            firstPixels[static_cast<size_t>(first.height / 2) * first.width + first.width / 2]);
}

TEST_F(TextTest, WrapsAtSpacesBreaksLongWordsAndKeepsHardBreaks) {
  Text* text = TextAt({0, 0, 300, 400}, "Bonjour tout le monde");
  TextLayoutResult wrapped = text->Layout();
  EXPECT_GE(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, 300.0f);
  EXPECT_LE(Right(wrapped), 300.5f);
  // 7 + 4 + 2 + 5 letters make the 18 quads.
  EXPECT_EQ(wrapped.quads.size(), 18u);  // spaces draw nothing
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->Layout().lineCount, 1);
  EXPECT_GT(text->PreferredWidth(), 300.0f);

  text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
  text->SetText("Anticonstitutionnellement");  // one word wider than the line
  TextLayoutResult broken = text->Layout();
  EXPECT_GE(broken.lineCount, 2);
  EXPECT_LE(Right(broken), 300.5f);

  text->SetText("one\ntwo\n\nfour");
  // The empty line between the two breaks counts as a line.
  EXPECT_EQ(text->Layout().lineCount, 4);
  text->SetVerticalOverflow(VerticalWrapMode::Truncate);
  GetRectTransform(text->GetGameObject())->SetSizeDelta({300, 100});  // room for two lines
  EXPECT_EQ(text->Layout().lineCount, 2);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRect) {
  Text* text = TextAt({0, 0, 600, 300}, "Level 12");
  text->SetAlignment(TextAnchor::UpperLeft);
  TextLayoutResult left = text->Layout();
  EXPECT_NEAR(Left(left), 0.0f, 4.0f);
  text->SetAlignment(TextAnchor::MiddleRight);
  TextLayoutResult right = text->Layout();
  EXPECT_NEAR(Right(right), 600.0f, 4.0f);
  text->SetAlignment(TextAnchor::LowerCenter);
  TextLayoutResult centre = text->Layout();
  EXPECT_NEAR((Left(centre) + Right(centre)) * 0.5f, 300.0f, 3.0f);
  float bottom = 1e9f, top = -1e9f;
  for (const GlyphQuad& q : centre.quads) {
    bottom = std::min(bottom, q.position.y);
    top = std::max(top, q.position.YMax());
  }
  // y grows upwards from the rect's bottom edge, so a top under 60 in a rect 300 high puts the
  // line at the bottom.
  EXPECT_GE(bottom, 0.0f);
  EXPECT_LT(top, 60.0f);
}

TEST_F(TextTest, GlyphsKeepTheirSizeInUnitsAtAnyCanvasScale) {
  Text* text = TextAt({0, 0, 800, 200}, "Microblading");
  float atScaleOne = text->Layout().width;
  // Twice the fixture's 1080 x 1920 on both axes, so the scale factor is 2 whichever axis decides
  // it.
  host.SetScreenSize(2160, 3840);
  host.Step();
  ASSERT_EQ(canvas->ScaleFactor(), 2.0f);
  TextLayoutResult doubled = text->Layout();
  EXPECT_NEAR(doubled.width, atScaleOne, atScaleOne * 0.03f);
  // Rasterized at twice the pixels: sharp, not stretched.
  EXPECT_NEAR(doubled.quads[0].atlas.height, 2.0f * doubled.quads[0].position.height, 0.01f);
}

TEST_F(TextTest, BadInputIsReportedAndDrawsAFallbackOrNothing) {
  {
    // Must exist before the text is made, since the warning is logged while TextAt runs.
    LogCapture capture;
    Text* text = TextAt({0, 0, 600, 100},
                        "a\xFF"
                        "b");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[text] is not valid UTF-8"));
    EXPECT_EQ(text->Layout().quads.size(), 3u);  // the bad byte shows as U+FFFD
  }
  Text* text = TextAt({0, 0, 600, 100}, "Hello");
  // Shows that the text draws with a working font, so the zero count further down comes from the
  // missing one.
  ASSERT_GT(text->Geometry().VertexCount(), 0);
  {
    LogCapture capture;
    Font::SetDefaultPath("/nonexistent/fonts/Missing.ttf");
    EXPECT_EQ(text->GetFont(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/fonts/Missing.ttf"));
    EXPECT_EQ(text->Geometry().VertexCount(), 0);
    EXPECT_EQ(text->PreferredWidth(), 0.0f);
    EXPECT_EQ(Font::Load("").get(), nullptr);
  }
  // Restores the font for this text and for later tests. The block above uses only EXPECT checks,
  // which do not leave the test on failure, so this line is still reached.
  Font::SetDefaultPath("");
  EXPECT_NE(text->GetFont(), nullptr);
  EXPECT_GT(text->Geometry().VertexCount(), 0);
}

}  // namespace
}  // namespace platform
