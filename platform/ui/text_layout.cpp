/*
 * Lays out UTF-32 text as lines and, on request, glyph quads. Both entry points share one pass:
 * Shape looks up an advance, and for quads a glyph, per character; BreakLines splits the text by
 * those advances; LayoutOnce then aligns the lines and places the glyphs. The arrays in Shaped run
 * parallel to the text, so one character index must stay valid in all of them.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/font.h"

namespace platform {
namespace {

// The half-open range [begin, end) of character indices, trailing spaces included.
struct Line {
  size_t begin = 0;
  size_t end = 0;
  float width = 0.0f;  // pixels, trailing spaces left out
};

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// The glyph and advance of every character, looked up once.
struct Shaped {
  std::vector<GlyphMetrics> glyphs;  // copies: a clearing atlas voids references
  std::vector<float> advances;
};

// Without `place` only the advances are looked up: nothing is rasterized, and the glyphs stay
// blank.
Shaped Shape(Font& font, std::u32string_view text, int pixelSize, bool place) {
  Shaped shaped;
  shaped.glyphs.reserve(text.size());
  shaped.advances.reserve(text.size());
  // A tab is a space glyph with four times the advance, wherever it stands; there are no tab
  // stops.
  float tab = font.Advance(U' ', pixelSize) * 4.0f;
  for (char32_t c : text) {
    const char32_t shown = c == U'\t' ? U' ' : c;
    GlyphMetrics g;
    if (place) {
      g = font.Glyph(shown, pixelSize);
    } else {
      g.advance = font.Advance(shown, pixelSize);
    }
    shaped.glyphs.push_back(g);
    // A newline keeps its entry, with no advance, so that indices still match the text.
    shaped.advances.push_back(c == U'\t' ? tab : c == U'\n' ? 0.0f : g.advance);
  }
  return shaped;
}

Line MakeLine(const Shaped& shaped, std::u32string_view text, size_t begin, size_t end) {
  // Trailing spaces must not shift centred or right-aligned lines: "ab " at 10 pixels a character
  // is 20 wide, not 30.
  size_t trimmed = end;
  while (trimmed > begin && IsSpace(text[trimmed - 1])) --trimmed;
  float width = 0.0f;
  for (size_t i = begin; i < trimmed; ++i) width += shaped.advances[i];
  return {begin, end, width};
}

// Breaks greedily, at the last space if the line has one, else before the character that does not
// fit. With 10-pixel advances and a width of 50, "aaa bbb" overflows at index 5 and gives [0, 4)
// and [4, 7), each 30 wide. The test i > lineStart gives a character wider than the line a line of
// its own instead of looping forever.
std::vector<Line> BreakLines(const Shaped& shaped, std::u32string_view text, float maxWidth) {
  std::vector<Line> lines;
  size_t lineStart = 0;
  size_t lastSpace = std::u32string_view::npos;
  float penX = 0.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back(MakeLine(shaped, text, lineStart, i));
      lineStart = i + 1;
      lastSpace = std::u32string_view::npos;
      penX = 0.0f;
      continue;
    }
    float advance = shaped.advances[i];
    // A space may hang past the edge; anything else that would cross it breaks the line.
    while (!IsSpace(c) && penX + advance > maxWidth && i > lineStart) {
      if (lastSpace != std::u32string_view::npos) {
        lines.push_back(MakeLine(shaped, text, lineStart, lastSpace + 1));
        lineStart = lastSpace + 1;
        lastSpace = std::u32string_view::npos;
        penX = 0.0f;
        // The part of the word already passed moves to the new line, so its width is summed again.
        // If this character still does not fit after it, the loop runs once more and, with
        // lastSpace cleared, cuts the word at i.
        for (size_t k = lineStart; k < i; ++k) penX += shaped.advances[k];
      } else {
        lines.push_back(MakeLine(shaped, text, lineStart, i));
        lineStart = i;
        penX = 0.0f;
      }
    }
    if (IsSpace(c)) lastSpace = i;
    penX += advance;
  }
  // The rest is pushed even when empty: empty text gives one line, and "a\n" gives two.
  lines.push_back(MakeLine(shaped, text, lineStart, text.size()));
  return lines;
}

TextLayoutResult LayoutOnce(Font& font, std::u32string_view text, const Rect& rect,
                            const TextSettings& settings, bool quads) {
  TextLayoutResult result;
  float ppu = settings.pixelsPerUnit > 0.0f ? settings.pixelsPerUnit : 1.0f;
  // A font size of 36 at a scale of 1.5 is shaped at 54 pixels; tiny sizes stop at 1.
  int pixelSize = std::max(1, static_cast<int>(std::lround(settings.fontSize * ppu)));
  Rect px(rect.x * ppu, rect.y * ppu, rect.width * ppu, rect.height * ppu);
  // An infinite width is never exceeded, so in overflow mode only newlines break.
  float maxWidth = settings.horizontalOverflow == HorizontalWrapMode::Wrap
                       ? std::max(px.width, 0.0f)
                       : std::numeric_limits<float>::infinity();
  // Must be read before shaping, or a change of atlas during it would go unnoticed.
  uint64_t generation = font.AtlasGeneration();
  Shaped shaped = Shape(font, text, pixelSize, quads);
  // The atlas filled up half-way: earlier glyphs moved, so look them up again in the fresh one.
  if (quads && font.AtlasGeneration() != generation) shaped = Shape(font, text, pixelSize, quads);
  std::vector<Line> lines = BreakLines(shaped, text, maxWidth);
  FontLineMetrics metrics = font.LineMetrics(pixelSize);
  float lineHeight = metrics.lineHeight * settings.lineSpacing;
  if (settings.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0.0f) {
    // Whole lines that fit: a height of 50 with 20-pixel lines keeps 2, and less than one line
    // keeps none. The small addend saves the last line when an exact fit divides to just under a
    // whole number.
    auto fit = static_cast<size_t>(std::max(0.0f, std::floor(px.height / lineHeight + 1e-4f)));
    if (lines.size() > fit) lines.resize(fit);
  }
  float total = lineHeight * static_cast<float>(lines.size());
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so row 1 and
  // column 2.
  int row = static_cast<int>(settings.alignment) / 3;
  int column = static_cast<int>(settings.alignment) % 3;
  // Y grows upwards, and `top` is the upper edge of the block of lines. In a rect from 0 to 100
  // with 40 pixels of lines it is 100, 70 or 40 for upper, middle and lower.
  float top = row == 0 ? px.YMax() : row == 1 ? px.y + (px.height + total) * 0.5f : px.y + total;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    result.width = std::max(result.width, line.width / ppu);
    // Each baseline is computed from `top` and rounded by itself, so rounding errors do not add up
    // down the lines.
    float baseline = std::round(top - metrics.ascender - lineHeight * static_cast<float>(l));
    float penX = column == 0   ? px.x
                 : column == 1 ? px.x + (px.width - line.width) * 0.5f
                               : px.XMax() - line.width;
    penX = std::round(penX);
    for (size_t i = line.begin; i < line.end; ++i) {
      char32_t c = text[i];
      if (c == U'\n') continue;
      const GlyphMetrics& g = shaped.glyphs[i];
      if (g.width > 0 && g.height > 0 && !IsSpace(c)) {
        // Only the drawn origin is rounded, while penX keeps its fraction: advances of 10.4 put
        // glyphs at 0, 10, 21 and 31.
        float x = std::round(penX) + static_cast<float>(g.bearingX);
        // bearingY reaches from the baseline to the glyph's top, so taking off the height gives
        // the bottom edge that Rect starts from.
        float y = baseline + static_cast<float>(g.bearingY - g.height);
        result.quads.push_back({Rect(x / ppu, y / ppu, static_cast<float>(g.width) / ppu,
                                     static_cast<float>(g.height) / ppu),
                                Rect(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY),
                                     static_cast<float>(g.width), static_cast<float>(g.height))});
      }
      penX += shaped.advances[i];
    }
  }
  result.lineCount = static_cast<int>(lines.size());
  result.height = total / ppu;
  return result;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, std::u32string_view text, const Rect& rect,
                            const TextSettings& settings) {
  return LayoutOnce(font, text, rect, settings, true);
}

TextLayoutResult MeasureText(Font& font, std::u32string_view text, const Rect& rect,
                             const TextSettings& settings) {
  return LayoutOnce(font, text, rect, settings, false);
}

}  // namespace platform
