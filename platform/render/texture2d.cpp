/*
 * Keeps a texture's pixels in CPU memory and sends the changed part to one or two GL textures.
 * Writes go to the storage and grow a single changed rectangle; Apply merges it into what each GL
 * copy still lacks, and BindForSampling uploads that when the copy is bound. With double
 * buffering, Apply also switches which copy is drawn. ReadPixels fills the storage from the active
 * render target and can copy on the GPU as well. Replacing the storage drops the GL textures, and
 * the next bind makes them again.
 */
#include "platform/render/texture2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/graphics_device.h"
#include "platform/render/png_codec.h"
#include "platform/render/render_texture.h"

namespace platform {

// Create and Reinitialize call this before they allocate, so a bad size never reaches the byte
// count. Each side is tested on its own, and the log entry is written here, so callers only have
// to return.
bool CheckTextureSize(const char* what, const std::string& name, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error(std::string(what) + " [" + name + "]: size " + std::to_string(width) + "x" +
               std::to_string(height) + " is not positive");
    return false;
  }
  const int limit = GraphicsDevice::MaxTextureSize();
  if (width > limit || height > limit) {
    Log::Error(std::string(what) + " [" + name + "]: size " + std::to_string(width) + "x" +
               std::to_string(height) + " exceeds the GL limit " + std::to_string(limit));
    return false;
  }
  return true;
}

Texture2D::Texture2D(std::string name, int width, int height, TextureFormat format, bool mipChain)
    : Texture(std::move(name), width, height), format_(format), mipChain_(mipChain) {
  // Widening to size_t first keeps the product from overflowing int: 32768x32768 at 4 bytes a
  // pixel is 2^32.
  pixels_.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 0);
  TouchAll();
}

std::unique_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format,
                                             bool mipChain, std::string name) {
  if (!CheckTextureSize("Texture2D", name, width, height)) return nullptr;
  return std::unique_ptr<Texture2D>(
      new Texture2D(std::move(name), width, height, format, mipChain));
}

std::unique_ptr<Texture2D> Texture2D::FromPng(std::span<const uint8_t> png, std::string name) {
  DecodedImage image;
  std::string error;
  if (!DecodeImage(png.data(), png.size(), GraphicsDevice::MaxTextureSize(), image, error)) {
    Log::Error("Texture2D [" + name + "]: cannot decode image: " + error);
    return nullptr;
  }
  auto texture = std::unique_ptr<Texture2D>(
      new Texture2D(std::move(name), image.width, image.height,
                    image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24, false));
  // The decoded buffer replaces the zeros the constructor made, so its bytes must match the format
  // chosen from the channel count.
  texture->pixels_ = std::move(image.pixels);
  texture->TouchAll();
  return texture;
}

Texture2D::~Texture2D() {
  for (GpuCopy& copy : copies_) {
    if (unsigned name = copy.name.Current()) glDeleteTextures(1, &name);
  }
}

// The bounds are half-open: columns 2 to 5 mean pixels 2, 3 and 4, a width of 3. Bounds that
// enclose nothing come back as an all-zero rectangle.
RectInt Texture2D::ChangedRect() const {
  if (changeX1_ <= changeX0_ || changeY1_ <= changeY0_) return RectInt(0, 0, 0, 0);
  return RectInt(changeX0_, changeY0_, changeX1_ - changeX0_, changeY1_ - changeY0_);
}

void Texture2D::Fill(Color32 color) {
  const int bpp = BytesPerPixel(format_);
  uint8_t pixel[4] = {};
  EncodePixel(format_, color, pixel);
  if (bpp == 4) {
    // The encoded bytes are copied into the word in memory order, so the fill is right whatever
    // the machine's byte order.
    uint32_t word = 0;
    std::memcpy(&word, pixel, 4);
    uint32_t* words = reinterpret_cast<uint32_t*>(pixels_.data());
    std::fill(words, words + pixels_.size() / 4, word);
  } else {
    for (size_t i = 0; i + bpp <= pixels_.size(); i += bpp) std::memcpy(&pixels_[i], pixel, bpp);
  }
  TouchAll();
}

// Copies a block after clipping it to the texture. The stride counts Color32 elements, not bytes,
// and the source pointer stands for (x, y) even when that corner is cut off.
void Texture2D::SetPixels32(int x, int y, int width, int height, const Color32* source,
                            int sourceStride) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
  if (x1 <= x0 || y1 <= y0 || source == nullptr) return;
  const int bpp = BytesPerPixel(format_);
  for (int row = y0; row < y1; ++row) {
    // Skips what was clipped: with x = -2 and width 5, x0 is 0 and x1 is 3, so each row starts at
    // source column 2 and copies three pixels.
    const Color32* src = source + static_cast<size_t>(row - y) * sourceStride + (x0 - x);
    uint8_t* dst = pixels_.data() + Offset(x0, row);
    if (format_ == TextureFormat::RGBA32) {
      // Relies on Color32 having the same four-byte layout as an RGBA32 pixel.
      std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
      continue;
    }
    for (int col = x0; col < x1; ++col, ++src, dst += bpp) EncodePixel(format_, *src, dst);
  }
  // The changed area is one bounding rectangle, so two opposite corners cover the block. x1 and y1
  // are one past the end, hence the - 1.
  Touch(x0, y0);
  Touch(x1 - 1, y1 - 1);
}

// Maps a coordinate outside the texture to one inside it by the wrap mode, which here serves both
// axes.
int Texture2D::WrapCoord(int value, int size) const {
  if (value >= 0 && value < size) return value;
  switch (WrapMode()) {
    case TextureWrapMode::Clamp:
      return std::clamp(value, 0, size - 1);
    case TextureWrapMode::Repeat: {
      int m = value % size;
      // The remainder keeps the sign of the dividend: with size 4, -1 gives -1 and is moved up to
      // 3.
      return m < 0 ? m + size : m;
    }
    case TextureWrapMode::Mirror: {
      // One period is the image followed by its reflection. With size 4, 4 maps to 3 and 5 to 2,
      // while -1 becomes 7 and maps to 0, so edge pixels appear twice.
      int period = 2 * size;
      int m = value % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
  }
  return 0;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  x = WrapCoord(x, width_);
  y = WrapCoord(y, height_);
  return DecodePixel(format_, pixels_.data() + Offset(x, y));
}

Color Texture2D::GetPixel(int x, int y) const {
  return Color(GetPixel32(x, y));
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  // Writes outside the texture are dropped, unlike reads, which wrap.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  EncodePixel(format_, color, pixels_.data() + Offset(x, y));
  Touch(x, y);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  SetPixel32(x, y, Color32(color));
}

// Blends the four pixels around a point. Pixel centres lie at half coordinates, hence the - 0.5:
// in a width of 4, u = 0.5 gives fx = 1.5, an equal mix of columns 1 and 2.
Color Texture2D::GetPixelBilinear(float u, float v) const {
  const float fx = u * width_ - 0.5f;
  const float fy = v * height_ - 0.5f;
  // A plain cast would round toward zero. At u = 0, fx is -0.5 and the floor is -1, so under
  // Repeat the last column mixes equally with column 0.
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  const float tx = fx - x0f;
  const float ty = fy - y0f;
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  // Neighbours inside the texture are read straight from storage; others wrap or clamp.
  const bool inside = x0 >= 0 && y0 >= 0 && x0 + 1 < width_ && y0 + 1 < height_;
  const int x1 = inside ? x0 + 1 : WrapCoord(x0 + 1, width_);
  const int y1 = inside ? y0 + 1 : WrapCoord(y0 + 1, height_);
  const int xa = inside ? x0 : WrapCoord(x0, width_);
  const int ya = inside ? y0 : WrapCoord(y0, height_);
  const uint8_t* p = pixels_.data();
  const Color32 c00 = DecodePixel(format_, p + Offset(xa, ya));
  const Color32 c10 = DecodePixel(format_, p + Offset(x1, ya));
  const Color32 c01 = DecodePixel(format_, p + Offset(xa, y1));
  const Color32 c11 = DecodePixel(format_, p + Offset(x1, y1));
  // The four weights add up to 1, so the sum stays within 0..255 until k scales it to 0..1.
  const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
  constexpr float k = 1.0f / 255.0f;
  return Color((c00.r * w00 + c10.r * w10 + c01.r * w01 + c11.r * w11) * k,
               (c00.g * w00 + c10.g * w10 + c01.g * w01 + c11.g * w11) * k,
               (c00.b * w00 + c10.b * w10 + c01.b * w01 + c11.b * w11) * k,
               (c00.a * w00 + c10.a * w10 + c01.a * w01 + c11.a * w11) * k);
}

// Decodes the storage from first byte to last, which is the order WriteAllPixels takes, so a
// result can be edited and passed back.
template <class C>
std::vector<C> Texture2D::ReadAllPixels() const {
  std::vector<C> colors;
  colors.reserve(static_cast<size_t>(width_) * height_);
  const int bpp = BytesPerPixel(format_);
  for (size_t i = 0; i < pixels_.size(); i += bpp) {
    colors.emplace_back(DecodePixel(format_, pixels_.data() + i));
  }
  return colors;
}

std::vector<Color> Texture2D::GetPixels() const {
  return ReadAllPixels<Color>();
}

std::vector<Color32> Texture2D::GetPixels32() const {
  return ReadAllPixels<Color32>();
}

// The count must match the texture exactly; otherwise nothing is written and the texture stays as
// it was.
template <class C>
bool Texture2D::WriteAllPixels(const char* operation, std::span<const C> colors) {
  const size_t expected = static_cast<size_t>(width_) * height_;
  if (colors.size() != expected) {
    Log::Error("Texture2D [" + Name() + "]: " + operation + " got " +
               std::to_string(colors.size()) + " colours for " + std::to_string(expected) +
               " pixels");
    return false;
  }
  const int bpp = BytesPerPixel(format_);
  for (size_t i = 0; i < expected; ++i) {
    EncodePixel(format_, Color32(colors[i]), pixels_.data() + i * bpp);
  }
  TouchAll();
  return true;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
  return WriteAllPixels("SetPixels", colors);
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
  return WriteAllPixels("SetPixels32", colors);
}

// Moves the changed rectangle into each GL copy's list of what it lacks, then uploads if a device
// runs. The order matters: a request for mips may widen the rectangle, which must be merged before
// it is cleared.
void Texture2D::Apply(bool updateMipmaps) {
  const bool mips = mipChain_ && updateMipmaps;
  // A mip chain asked for where none was built needs the whole level 0 sent again.
  if (mips && !gpuHasMips_) TouchAll();
  // This is the state wanted from now on; each copy keeps its own hasMips, and BindForSampling
  // brings the two together.
  gpuHasMips_ = mips;
  if (changeX1_ > changeX0_ && changeY1_ > changeY0_) {
    // Both copies take the change, because the one not drawn next still has to catch up when its
    // turn comes.
    for (GpuCopy& copy : copies_) {
      if (copy.x1 <= copy.x0 || copy.y1 <= copy.y0) {
        // An empty rectangle is replaced, not merged, since its zero bounds would stretch the
        // result to the origin.
        copy.x0 = changeX0_;
        copy.y0 = changeY0_;
        copy.x1 = changeX1_;
        copy.y1 = changeY1_;
      } else {
        // The union may include pixels that did not change: columns 0 to 2 merged with 6 to 8
        // become 0 to 8. That costs some upload but loses nothing.
        copy.x0 = std::min(copy.x0, changeX0_);
        copy.y0 = std::min(copy.y0, changeY0_);
        copy.x1 = std::max(copy.x1, changeX1_);
        copy.y1 = std::max(copy.y1, changeY1_);
      }
    }
    // The next draws sample the other copy, which the frame in flight does not read.
    if (doubleBuffered_) current_ = 1 - current_;
  }
  ClearChanged();
  // Without a device, the rectangles stay in the copies until the first bind that can upload.
  if (GraphicsDevice::IsStarted()) BindForSampling();
}

// Sends pixels to the texture currently bound to GL_TEXTURE_2D. When allocating, the rectangle is
// ignored and the whole storage goes up.
void Texture2D::Upload(bool allocate, int x0, int y0, int x1, int y1) {
  // GL ES has no BGRA or ARGB upload formats: every 4-byte format goes up as RGBA.
  const bool rgb = format_ == TextureFormat::RGB24;
  const GLenum internal = rgb ? GL_RGB8 : GL_RGBA8;
  const GLenum layout = rgb ? GL_RGB : GL_RGBA;
  const int bpp = BytesPerPixel(format_);
  if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::RGBA32) {
    if (allocate) {
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width_, height_, 0, layout,
                   GL_UNSIGNED_BYTE, pixels_.data());
    } else {
      // Rows of the rectangle straight from the storage: the row length skips the rest.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
      glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, layout, GL_UNSIGNED_BYTE,
                      pixels_.data() + Offset(x0, y0));
      // Row length is global GL state; left set, it would skew later uploads whose rows are
      // tightly packed.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
  } else {
    if (allocate) {
      // glTexImage2D takes a full image, so the conversion must cover every pixel, not just the
      // rectangle passed in.
      x0 = y0 = 0;
      x1 = width_;
      y1 = height_;
    }
    const int w = x1 - x0, h = y1 - y0;
    // The scratch buffer holds just the rectangle, row after row, so no row length is needed to
    // upload it.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint8_t* out = rgba.data();
    for (int y = y0; y < y1; ++y) {
      const uint8_t* in = pixels_.data() + Offset(x0, y);
      for (int x = x0; x < x1; ++x, in += bpp, out += 4) {
        const Color32 c = DecodePixel(format_, in);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
      }
    }
    if (allocate) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rgba.data());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
  }
}

unsigned Texture2D::BindForSampling() {
  if (!GraphicsDevice::IsStarted()) return 0;
  // Without double buffering copy 0 is used, whatever current_ holds.
  GpuCopy& copy = copies_[doubleBuffered_ ? current_ : 0];
  unsigned name = copy.name.Current();
  bool allocate = false;
  // No current name means there is no GL texture yet, or ReplaceStorage dropped it. The new one
  // gets the full storage, whatever its rectangle says.
  if (name == 0) {
    glGenTextures(1, &name);
    copy.name.Set(name);
    allocate = true;
    gpuHasMips_ = mipChain_;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  const bool missing = copy.x1 > copy.x0 && copy.y1 > copy.y0;
  // Turning mips off with nothing changed also enters here, with an empty rectangle: no pixels go
  // up, but the sampler is set again.
  if (allocate || missing || copy.hasMips != gpuHasMips_) {
    Upload(allocate, copy.x0, copy.y0, copy.x1, copy.y1);
    // Mip levels are computed from level 0, so this has to follow the upload.
    if (gpuHasMips_) glGenerateMipmap(GL_TEXTURE_2D);
    copy.x0 = copy.y0 = copy.x1 = copy.y1 = 0;
    // The minifying filter depends on whether mips exist, so a change in either needs the sampler
    // set again.
    if (copy.hasMips != gpuHasMips_ || allocate) samplerDirty_ = true;
    copy.hasMips = gpuHasMips_;
  }
  if (samplerDirty_ || (doubleBuffered_ && allocate)) {
    ApplySamplerState(gpuHasMips_);
    // Both copies take the modes; the other one gets them when it is next bound.
    if (doubleBuffered_) {
      GpuCopy& other = copies_[1 - current_];
      // Sampler parameters belong to each GL texture, so the other copy is bound briefly and this
      // one is bound again for the caller. If the other has no name yet, its own allocation marks
      // the sampler dirty.
      if (unsigned otherName = other.name.Current()) {
        glBindTexture(GL_TEXTURE_2D, otherName);
        ApplySamplerState(other.hasMips);
        glBindTexture(GL_TEXTURE_2D, name);
      }
    }
    samplerDirty_ = false;
  }
  GraphicsDevice::CheckErrors(("uploading texture [" + Name() + "]").c_str());
  return name;
}

namespace {

// `count` RGBA pixels to RGB: each pixel stores its four bytes and the next one overwrites the
// fourth, so the loop moves one word per pixel; the last pixel stores three.
void RgbaToRgb(const uint8_t* src, uint8_t* dst, size_t count) {
  // With no pixels, the three-byte store after the loop would still write.
  if (count == 0) return;
  for (size_t i = 1; i < count; ++i, src += 4, dst += 3) std::memcpy(dst, src, 4);
  // Storing three bytes here keeps the write at exactly 3 * count, so it neither runs past the
  // storage nor touches the pixel right of a partial row.
  std::memcpy(dst, src, 3);
}

}  // namespace

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  return ReadPixelsInto(source, destX, destY, false);
}

bool Texture2D::ReadPixelsWithGpuCopy(const Rect& source, int destX, int destY) {
  // The GPU copy writes level 0 of copy 0 only. With mips the smaller levels would go stale, and
  // with double buffering the other copy would lack the pixels, so those textures go through
  // Apply.
  return ReadPixelsInto(source, destX, destY, !mipChain_ && !doubleBuffered_);
}

// Reads a rectangle of the active target into the storage at (destX, destY). Both rectangles must
// fit entirely; nothing is clipped, and a failed check leaves the pixels alone.
bool Texture2D::ReadPixelsInto(const Rect& source, int destX, int destY, bool gpuCopy) {
  RenderTexture* target = RenderTexture::Active();
  const std::string targetName = target ? "render texture [" + target->Name() + "]" : "the screen";
  if (!GraphicsDevice::IsStarted()) {
    Log::Error("Texture2D [" + Name() + "]: ReadPixels from " + targetName +
               " needs a GL context and none runs");
    return false;
  }
  int targetWidth = 0, targetHeight = 0;
  if (!RenderTexture::BindActiveForRead(targetWidth, targetHeight)) return false;
  // The casts drop fractions, so x = 10.7 reads from column 10, and a width below 1 becomes 0 and
  // is refused.
  const int x = static_cast<int>(source.x), y = static_cast<int>(source.y);
  const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > targetWidth || y + h > targetHeight) {
    Log::Error("Texture2D [" + Name() + "]: ReadPixels rectangle " + ToText(source) +
               " is not inside " + targetName + " of " + std::to_string(targetWidth) + "x" +
               std::to_string(targetHeight));
    return false;
  }
  if (destX < 0 || destY < 0 || destX + w > width_ || destY + h > height_) {
    Log::Error("Texture2D [" + Name() + "]: ReadPixels of " + std::to_string(w) + "x" +
               std::to_string(h) + " at (" + std::to_string(destX) + ", " + std::to_string(destY) +
               ") does not fit its " + std::to_string(width_) + "x" + std::to_string(height_));
    return false;
  }
  // The GPU copy goes first: the rasterizer can run it while the rows are read back here.
  // Without it (or when it fails) the rectangle is left for Apply to send.
  if (!gpuCopy || !CopyToGpu(x, y, w, h, destX, destY)) {
    Touch(destX, destY);
    Touch(destX + w - 1, destY + h - 1);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL rows come bottom first, as ours do: no flip. An RGBA texture takes the rows straight into
  // its storage; other formats convert them in one pass over a scratch buffer.
  if (format_ == TextureFormat::RGBA32) {
    // The row length makes GL step by the texture's full width, so a narrower rectangle lands in
    // its own columns.
    glPixelStorei(GL_PACK_ROW_LENGTH, width_);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data() + Offset(destX, destY));
    // Back to 0, because the band reads below expect tightly packed rows.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return GraphicsDevice::CheckErrors(("reading pixels into [" + Name() + "]").c_str());
  }
  // Other formats read in bands of rows through a bounded scratch buffer (kept for the next
  // read): a whole-rectangle buffer would stay resident at the largest read's size (8 MB for a
  // 1080x1920 photo) for the rest of the process.
  constexpr size_t kScratchBytes = size_t{256} << 10;
  // For a width of 1080, 262144 / 4320 gives 60 rows a band, so 1920 rows take 32 reads. Rows too
  // wide for the buffer still go one at a time, and h is at least 1 here, as clamp needs.
  const int band = std::clamp(static_cast<int>(kScratchBytes / (static_cast<size_t>(w) * 4)), 1, h);
  thread_local std::vector<uint8_t> rgba;
  rgba.resize(static_cast<size_t>(w) * band * 4);
  const int bpp = BytesPerPixel(format_);
  for (int first = 0; first < h; first += band) {
    // The last band may be shorter: 100 rows in bands of 60 read 60, then 40.
    const int rows = std::min(band, h - first);
    glReadPixels(x, y + first, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // On an error, bands already converted stay in the storage.
    if (!GraphicsDevice::CheckErrors(("reading pixels into [" + Name() + "]").c_str()))
      return false;
    const int destRow = destY + first;
    if (format_ == TextureFormat::RGB24) {
      // Rows that span the texture are one run of pixels.
      if (destX == 0 && w == width_) {
        RgbaToRgb(rgba.data(), pixels_.data() + Offset(0, destRow), static_cast<size_t>(w) * rows);
      } else {
        for (int row = 0; row < rows; ++row) {
          RgbaToRgb(rgba.data() + static_cast<size_t>(row) * w * 4,
                    pixels_.data() + Offset(destX, destRow + row), static_cast<size_t>(w));
        }
      }
      continue;
    }
    for (int row = 0; row < rows; ++row) {
      const uint8_t* src = rgba.data() + static_cast<size_t>(row) * w * 4;
      uint8_t* dst = pixels_.data() + Offset(destX, destRow + row);
      for (int col = 0; col < w; ++col, src += 4, dst += bpp) {
        EncodePixel(format_, Color32(src[0], src[1], src[2], src[3]), dst);
      }
    }
  }
  return true;
}

// Copies from the bound read framebuffer into copy 0 on the GPU, so BindActiveForRead must have
// run first. On false the caller marks the rectangle as changed, and Apply sends it instead.
bool Texture2D::CopyToGpu(int x, int y, int w, int h, int destX, int destY) {
  GLint bound = 0;
  // The caller's texture binding is remembered and put back, so a read does not disturb drawing
  // state.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GpuCopy& copy = copies_[0];
  unsigned name = copy.name.Current();
  if (name == 0) {
    // A new GL texture of the right size and format, none of its pixels sent yet.
    const bool rgb = format_ == TextureFormat::RGB24;
    glGenTextures(1, &name);
    copy.name.Set(name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, width_, height_, 0,
                 rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture was allocated without data, so all of it counts as lacking until the copy below
    // or a later upload fills it.
    copy.x0 = copy.y0 = 0;
    copy.x1 = width_;
    copy.y1 = height_;
    copy.hasMips = false;
    gpuHasMips_ = false;
    samplerDirty_ = true;
  } else {
    glBindTexture(GL_TEXTURE_2D, name);
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, destX, destY, x, y, w, h);
  // Restored before the error check, so the failing path puts it back too.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  if (!GraphicsDevice::CheckErrors(("copying pixels into [" + Name() + "]").c_str())) return false;
  // What the GL texture lacks, and what was written here and not yet sent, is up to date on
  // both sides when it lies inside the copied rectangle.
  const auto inside = [&](int x0, int y0, int x1, int y1) {
    return x0 >= destX && y0 >= destY && x1 <= destX + w && y1 <= destY + h;
  };
  // Cleared only when the copy covers all of it, as one rectangle cannot describe a remainder. If
  // columns 0 to 200 are lacking and 0 to 100 were copied, all 200 stay due.
  if (copy.x1 > copy.x0 && copy.y1 > copy.y0 && inside(copy.x0, copy.y0, copy.x1, copy.y1)) {
    copy.x0 = copy.y0 = copy.x1 = copy.y1 = 0;
  }
  if (changeX1_ > changeX0_ && changeY1_ > changeY0_ &&
      inside(changeX0_, changeY0_, changeX1_, changeY1_)) {
    // Otherwise the changes stay pending, and the next Apply hands them on.
    ClearChanged();
  }
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::RGBA32) {
    return EncodePng(width_, height_, BytesPerPixel(format_), pixels_.data());
  }
  std::vector<uint8_t> rgba(pixels_.size());
  // Formats that reach this loop must use 4 bytes a pixel, because input and output share the
  // index; one of another size needs its own branch.
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    Color32 c = DecodePixel(format_, pixels_.data() + i);
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
  }
  return EncodePng(width_, height_, 4, rgba.data());
}

// Decodes into a local image first, so a failure leaves the texture as it was. Success may change
// both its size and its format.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  DecodedImage image;
  std::string error;
  if (!DecodeImage(bytes.data(), bytes.size(), GraphicsDevice::MaxTextureSize(), image, error)) {
    Log::Error("Texture2D [" + Name() + "]: LoadImage cannot decode image: " + error);
    return false;
  }
  ReplaceStorage(image.width, image.height,
                 image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                 std::move(image.pixels));
  // Mips are built only if the texture was created with a mip chain.
  Apply(true);
  return true;
}

// Changes the size, keeps the format and clears the pixels to zero bytes. Apply is not called; the
// next bind finds no GL texture and sends the whole storage.
bool Texture2D::Reinitialize(int width, int height) {
  if (!CheckTextureSize("Texture2D->Reinitialize", Name(), width, height)) return false;
  ReplaceStorage(
      width, height, format_,
      std::vector<uint8_t>(static_cast<size_t>(width) * height * BytesPerPixel(format_)));
  return true;
}

// The buffer must hold exactly width * height pixels of the given format, since reads and uploads
// compute their offsets from these fields.
void Texture2D::ReplaceStorage(int width, int height, TextureFormat format,
                               std::vector<uint8_t> pixels) {
  width_ = width;
  height_ = height;
  format_ = format;
  pixels_ = std::move(pixels);
  // The GL copies have the old size and format: they are made again.
  for (GpuCopy& copy : copies_) {
    // Deleted before the reset, which forgets the name and would leak the GL texture.
    if (unsigned name = copy.name.Current()) glDeleteTextures(1, &name);
    copy = GpuCopy{};
  }
  // The changed bounds may still describe the old size, so the whole new image is marked.
  TouchAll();
}

}  // namespace platform
