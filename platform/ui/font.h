// Fonts: a FreeType face and the glyph atlas its texts draw from.
//
// Glyphs are rasterized on first use at the pixel size asked for and packed into one
// single-channel square atlas (row 0 at the bottom, like textures). The atlas starts small and
// doubles its side when a glyph does not fit, keeping every glyph where it was; only when it is
// full at its largest size is it cleared. Either way its generation goes up (the places, as
// fractions of the side, changed); texts built against an older generation rebuild. Measuring
// a text (Advance) rasterizes nothing, so trying sizes to fit a text fills no atlas. A
// character the face lacks draws the face's missing-glyph box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"

namespace platform {

struct GlyphMetrics {
  // Where the bitmap sits relative to the pen on the baseline, in pixels, y up.
  int bearingX = 0;
  int bearingY = 0;
  int width = 0;
  int height = 0;
  float advance = 0.0f;
  // The bitmap's place in the atlas (pixels); width or height 0 for blank glyphs.
  int atlasX = 0;
  int atlasY = 0;
};

struct FontLineMetrics {
  float ascender = 0.0f;
  float descender = 0.0f;  // negative: below the baseline
  float lineHeight = 0.0f;
};

class Texture2D;

class Font : public Object {
 public:
  ~Font() override;

  // The face in the TrueType/OpenType file at `path`; null, with an error naming the path,
  // when it cannot be read.
  static std::unique_ptr<Font> Load(const std::string& path);
  // The default UI font (DejaVu Sans, found at build time). Null when it is missing; the error
  // naming the missing file is logged once.
  static Font* Default();
  // Replaces the default font's file (tests, or a font shipped with the app); an empty path
  // goes back to the one found at build time. The old default is destroyed.
  static void SetDefaultPath(std::string path);

  // The glyph of `codepoint` at `pixelSize` (clamped to 1..512), rasterized into the atlas.
  const GlyphMetrics& Glyph(char32_t codepoint, int pixelSize);
  // The pen advance of `codepoint` at `pixelSize` (clamped as above), without rasterizing it.
  float Advance(char32_t codepoint, int pixelSize);
  FontLineMetrics LineMetrics(int pixelSize);

  static constexpr int kFirstAtlasSize = 256;
  static constexpr int kMaxAtlasSize = 2048;
  // The atlas's side in pixels, kFirstAtlasSize..kMaxAtlasSize.
  int AtlasSize() const { return atlasSize_; }
  const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
  // Changes when glyphs are added.
  uint64_t AtlasVersion() const { return atlasVersion_; }
  // Changes when the atlas grows or is cleared; glyph places of older generations are void.
  uint64_t AtlasGeneration() const { return generation_; }
  // The atlas as a texture (white, coverage in alpha), brought up to date with the glyphs
  // added so far. Owned by the font.
  Texture2D* AtlasTexture();

 private:
  struct Face;
  Font(std::string name, std::unique_ptr<Face> face);
  bool SetPixelSize(int pixelSize);
  bool Pack(int width, int height, int& x, int& y);
  // Doubles the side, glyphs staying where they are; false at the largest size.
  bool GrowAtlas();
  void ClearAtlas();
  static uint64_t Key(char32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  }

  std::unique_ptr<Face> face_;
  int currentSize_ = 0;
  std::unordered_map<uint64_t, GlyphMetrics> glyphs_;
  // Advances measured without a glyph in the atlas; they stay valid across atlas generations.
  std::unordered_map<uint64_t, float> advances_;
  int atlasSize_ = kFirstAtlasSize;
  std::vector<uint8_t> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint64_t atlasVersion_ = 1;
  uint64_t generation_ = 1;
  std::unique_ptr<Texture2D> texture_;
  uint64_t textureVersion_ = 0;
  // The atlas rectangle [x0, x1) x [y0, y1) that glyphs changed since the texture last took it.
  void Changed(int x0, int y0, int x1, int y1);
  int changedX0_ = 0, changedY0_ = 0, changedX1_ = kFirstAtlasSize, changedY1_ = kFirstAtlasSize;
};

}  // namespace platform
