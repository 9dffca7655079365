// Text layout: lines, wrapping and alignment of a string in a rectangle, as glyph quads.
//
// Everything is measured in pixels of the font size asked for and returned in rect units
// (pixels divided by `pixelsPerUnit`, the canvas scale), so text is rasterized sharp at any
// canvas scale. Wrapping breaks at spaces, and inside a word only when the word alone is wider
// than the line; '\n' always breaks. Glyph origins are snapped to whole pixels.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/rect.h"

namespace platform {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  int fontSize = 36;  // rect units
  float pixelsPerUnit = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1.0f;
};

struct GlyphQuad {
  Rect position;  // rect units, in the layout rect's space
  Rect atlas;     // atlas pixels
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  int lineCount = 0;
  // The extent of the laid-out lines in rect units (the widest line, all lines' height).
  float width = 0.0f;
  float height = 0.0f;
};

TextLayoutResult LayoutText(Font& font, std::u32string_view text, const Rect& rect,
                            const TextSettings& settings);
// The same lines, width and height without the quads, and without rasterizing a glyph: for
// sizing a text (trying font sizes to fit one leaves the atlas as it was).
TextLayoutResult MeasureText(Font& font, std::u32string_view text, const Rect& rect,
                             const TextSettings& settings);

}  // namespace platform
