/*
 * Loads FreeType faces, rasterizes glyphs on demand into a coverage atlas and mirrors that atlas
 * into a texture. Glyph tries its cache, then renders and packs, growing or clearing the atlas
 * when packing fails. Each change to the pixels widens one changed rectangle, which AtlasTexture
 * uploads and then empties. Two counters inform the readers: atlasVersion_ moves with the pixels,
 * generation_ only when the atlas grows or is cleared. The face holds one pixel size at a time, so
 * SetPixelSize must precede a load.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"
#include "platform/render/texture2d.h"

#ifndef BROWSALON_UI_FONT
#define BROWSALON_UI_FONT ""
#endif

namespace platform {

struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first: closing the library would free its faces too, leaving this one dangling.
  // The null checks let Load drop a half-built Face on failure.
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

struct DefaultFont {
  std::string path = BROWSALON_UI_FONT;
  std::unique_ptr<Font> font;
  // Set before the load, so a missing file is neither opened nor logged again on later calls,
  // until SetDefaultPath clears it.
  bool tried = false;
};

DefaultFont& GetDefault() {
  static DefaultFont state;
  return state;
}

// Blank pixels kept to the right of and above each glyph, so that sampling across its edge does
// not pick up a neighbour.
constexpr int kPadding = 1;

}  // namespace

Font::Font(std::string name, std::unique_ptr<Face> face)
    : Object(std::move(name)),
      face_(std::move(face)),
      atlas_(static_cast<size_t>(kFirstAtlasSize) * kFirstAtlasSize, 0) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) {
    Log::Error("Font->Load: FreeType can NOT start; no font [" + path + "]");
    return nullptr;
  }
  if (path.empty() || FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
    Log::Error("Font->Load: can NOT read font file [" + path + "]; text using it draws nothing");
    return nullptr;
  }
  std::string name = face->face->family_name ? face->face->family_name : path;
  return std::unique_ptr<Font>(new Font(std::move(name), std::move(face)));
}

Font* Font::Default() {
  DefaultFont& state = GetDefault();
  if (!state.tried) {
    state.tried = true;
    if (state.path.empty()) {
      Log::Error(
          "Font->Default: no UI font was found at build time (install fonts-dejavu-core); "
          "text draws nothing");
    } else {
      state.font = Load(state.path);
    }
  }
  return state.font.get();
}

void Font::SetDefaultPath(std::string path) {
  DefaultFont& state = GetDefault();
  state.path = path.empty() ? std::string(BROWSALON_UI_FONT) : std::move(path);
  state.font.reset();
  state.tried = false;
}

bool Font::SetPixelSize(int pixelSize) {
  if (currentSize_ == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  currentSize_ = pixelSize;
  return true;
}

FontLineMetrics Font::LineMetrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (!SetPixelSize(pixelSize)) return {};
  const FT_Size_Metrics& m = face_->face->size->metrics;
  // FreeType gives these in 64ths of a pixel: an ascender of 1216 is 19 pixels.
  return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
          static_cast<float>(m.height) / 64.0f};
}

float Font::Advance(char32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const uint64_t key = Key(codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  float advance = 0.0f;
  FT_Face face = face_->face;
  // The same load as Glyph's but for the bitmap, so the advance is the one drawn.
  if (SetPixelSize(pixelSize) &&
      FT_Load_Glyph(face, FT_Get_Char_Index(face, codepoint), FT_LOAD_DEFAULT) == 0) {
    advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
  }
  return advances_[key] = advance;
}

bool Font::GrowAtlas() {
  if (atlasSize_ >= kMaxAtlasSize) return false;
  const int side = atlasSize_ * 2;
  std::vector<uint8_t> grown(static_cast<size_t>(side) * side, 0);
  // Copied row by row because the stride changes: when the side goes from 256 to 512, row 3 moves
  // from offset 768 to 1536. Pixel coordinates stay the same, so the entries in glyphs_ remain
  // valid.
  for (int row = 0; row < atlasSize_; ++row) {
    std::memcpy(grown.data() + static_cast<size_t>(row) * side,
                atlas_.data() + static_cast<size_t>(row) * atlasSize_,
                static_cast<size_t>(atlasSize_));
  }
  atlas_ = std::move(grown);
  // The shelves go on across the wider rows: the open shelf is closed, new ones start above.
  shelfY_ += shelfHeight_;
  shelfX_ = shelfHeight_ = 0;
  atlasSize_ = side;
  ++generation_;
  ++atlasVersion_;
  Changed(0, 0, atlasSize_, atlasSize_);
  return true;
}

void Font::ClearAtlas() {
  std::fill(atlas_.begin(), atlas_.end(), uint8_t{0});
  // References that Glyph returned earlier die here; they survive further insertions but not this.
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  ++atlasVersion_;
  Changed(0, 0, atlasSize_, atlasSize_);
}

void Font::Changed(int x0, int y0, int x1, int y1) {
  // An empty rectangle is replaced, not merged: merging with zeros would stretch the result to the
  // atlas corner.
  if (changedX1_ <= changedX0_ || changedY1_ <= changedY0_) {
    changedX0_ = x0;
    changedY0_ = y0;
    changedX1_ = x1;
    changedY1_ = y1;
    return;
  }
  changedX0_ = std::min(changedX0_, x0);
  changedY0_ = std::min(changedY0_, y0);
  changedX1_ = std::max(changedX1_, x1);
  changedY1_ = std::max(changedY1_, y1);
}

bool Font::Pack(int width, int height, int& x, int& y) {
  int w = width + kPadding, h = height + kPadding;
  if (w > atlasSize_ || h > atlasSize_) return false;
  // Glyphs fill a shelf from left to right, and one that would cross the right edge opens a new
  // shelf above. With a side of 256 and shelfX_ at 250, a glyph 9 wide needs 10, reaches 260 and
  // starts again at x 0.
  if (shelfX_ + w > atlasSize_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // The old shelf may be closed by now, with its height set to 0, so GrowAtlas does not count it
  // twice.
  if (shelfY_ + h > atlasSize_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const GlyphMetrics& Font::Glyph(char32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const uint64_t key = Key(codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphMetrics glyph;
  FT_Face face = face_->face;
  // Index 0 is the face's missing-glyph box.
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (SetPixelSize(pixelSize) && FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.bearingX = face->glyph->bitmap_left;
    glyph.bearingY = face->glyph->bitmap_top;
    glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    if (width > 0 && height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int x = 0, y = 0;
      bool packed = Pack(width, height, x, y);
      while (!packed && GrowAtlas()) packed = Pack(width, height, x, y);
      if (!packed) {
        // Full at the largest size: start over. Texts notice the new generation and ask again.
        ClearAtlas();
        // In an emptied atlas of 2048, this fails only for a glyph wider or taller than 2047
        // pixels.
        if (!Pack(width, height, x, y)) {
          Log::Warning("Font->Glyph: glyph of [" + Name() + "] at size " +
                       std::to_string(pixelSize) + " does not fit the atlas; drawn blank");
          // Cached with its advance but no size, so the text keeps its spacing and the warning is
          // not repeated on each call.
          return glyphs_[key] = glyph;
        }
      }
      // FreeType rows run top-down; the atlas runs bottom-up.
      for (int row = 0; row < height; ++row) {
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        // Flips the rows: with y 10 and height 5, source row 0 lands on atlas row 14 and row 4 on
        // row 10.
        uint8_t* dst = atlas_.data() + static_cast<size_t>(y + height - 1 - row) * atlasSize_ + x;
        std::memcpy(dst, src, static_cast<size_t>(width));
      }
      glyph.width = width;
      glyph.height = height;
      glyph.atlasX = x;
      glyph.atlasY = y;
      ++atlasVersion_;
      Changed(x, y, x + width, y + height);
    }
  }
  // Blank glyphs and failed loads are cached too, so a space is loaded once.
  return glyphs_[key] = glyph;
}

}  // namespace platform

namespace platform {

Texture2D* Font::AtlasTexture() {
  if (!texture_) {
    texture_ =
        Texture2D::Create(atlasSize_, atlasSize_, TextureFormat::RGBA32, false, Name() + " atlas");
    if (!texture_) return nullptr;
    texture_->SetWrapMode(TextureWrapMode::Clamp);
  } else if (texture_->Width() != atlasSize_) {
    // The atlas grew: the same texture (materials may hold it) takes the new size; the
    // changed rectangle is all of it.
    if (!texture_->Reinitialize(atlasSize_, atlasSize_)) return nullptr;
  }
  // textureVersion_ starts at 0 and atlasVersion_ at 1, so the first call uploads. The changed
  // rectangle starts as the whole first atlas, which gives a new texture all its pixels.
  if (textureVersion_ != atlasVersion_) {
    // Only the glyphs added since the last call convert and go up.
    const int x0 = changedX0_, y0 = changedY0_;
    const int w = changedX1_ - x0, h = changedY1_ - y0;
    if (w > 0 && h > 0) {
      std::vector<Color32> pixels(static_cast<size_t>(w) * h);
      for (int row = 0; row < h; ++row) {
        const uint8_t* src = atlas_.data() + static_cast<size_t>(y0 + row) * atlasSize_ + x0;
        Color32* dst = pixels.data() + static_cast<size_t>(row) * w;
        for (int col = 0; col < w; ++col) dst[col] = Color32(255, 255, 255, src[col]);
      }
      texture_->SetPixels32(x0, y0, w, h, pixels.data(), w);
      texture_->Apply(false);
    }
    changedX0_ = changedY0_ = changedX1_ = changedY1_ = 0;
    textureVersion_ = atlasVersion_;
  }
  return texture_.get();
}

}  // namespace platform
