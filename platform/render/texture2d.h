// Textures with CPU-side pixels: read and write pixels, sample, upload, PNG in and out.
//
// Pixels are stored in the texture's format, row 0 at the bottom (like screen space). Pixel
// writes change only the CPU copy; Apply uploads it. Reads never need a GL context; Apply and
// ReadPixels do their GL part only when a context runs (else the upload waits for one).
//
// Every pixel write widens a changed rectangle; Apply uploads only that rectangle into a GL
// texture that already has the size and format (the first upload, and the one after a context
// restart, send everything). A texture painted every frame can be double buffered: two GL
// textures take the uploads in turn, so an upload goes to the one the last frame did not draw
// with and never waits for the rasterizer to finish with it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/render/gl_name.h"
#include "platform/render/texture.h"
#include "platform/render/texture_format.h"

namespace platform {

class Texture2D : public Texture {
 public:
  // A new texture, all pixels (0, 0, 0, 0) (alpha 1 in RGB24). Null, with an error naming the
  // texture and the size, when a side is not positive or exceeds the GL limit.
  static std::unique_ptr<Texture2D> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32,
                                           bool mipChain = true, std::string name = "Texture2D");
  // A texture decoded from PNG bytes (RGBA32 when the image has alpha, else RGB24); null with an
  // error naming `name` when the bytes are not a valid image.
  static std::unique_ptr<Texture2D> FromPng(std::span<const uint8_t> png, std::string name);
  ~Texture2D() override;

  TextureFormat Format() const { return format_; }
  bool HasMipChain() const { return mipChain_; }

  // Pixel (x, y); coordinates outside the texture wrap or clamp as the wrap mode says.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Writes one pixel; coordinates outside the texture are ignored.
  void SetPixel(int x, int y, const Color& color);
  void SetPixel32(int x, int y, Color32 color);
  // Bilinear sample at normalized (u, v): texel centres at (i + 0.5) / width, neighbours
  // outside the texture wrap or clamp as the wrap mode says.
  Color GetPixelBilinear(float u, float v) const;

  // All pixels, row by row from the bottom.
  std::vector<Color> GetPixels() const;
  std::vector<Color32> GetPixels32() const;
  // Replaces all pixels; false (and an error naming the texture) if the count is not w*h.
  bool SetPixels(std::span<const Color> colors);
  bool SetPixels32(std::span<const Color32> colors);
  // Sets every pixel to `color` (one encoded pixel copied across the storage).
  void Fill(Color32 color);
  // Writes `width` x `height` pixels at (x, y) from `source`, rows `sourceStride` pixels apart;
  // the parts outside the texture are skipped.
  void SetPixels32(int x, int y, int width, int height, const Color32* source, int sourceStride);
  // The rectangle written since the last upload (width 0 when nothing changed).
  RectInt ChangedRect() const;

  // Two GL textures that take uploads in turn (see above); off by default.
  void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }
  bool DoubleBuffered() const { return doubleBuffered_; }
  // The stored bytes, in the texture's format.
  const std::vector<uint8_t>& RawData() const { return pixels_; }

  // Uploads the CPU pixels (and rebuilds mip levels if asked and the texture has a chain).
  void Apply(bool updateMipmaps = true);

  // Copies `source` of the active render target (the screen when none is active) into this
  // texture at (destX, destY). Refuses, with an error naming both, a rectangle that is not
  // inside the target or does not fit at the destination. Needs a GL context.
  bool ReadPixels(const Rect& source, int destX, int destY);
  // ReadPixels that also copies the rectangle into the GL texture the draws sample, on the GPU,
  // so that Apply has nothing to send for it: a capture's upload would cost as much as its
  // read. Pixels written before and not yet applied stay to be sent unless the rectangle
  // covers them. A texture with a mip chain or two GL copies reads as ReadPixels does.
  bool ReadPixelsWithGpuCopy(const Rect& source, int destX, int destY);

  // PNG of the pixels (RGB24 as RGB, every other format as RGBA); empty on failure.
  std::vector<uint8_t> EncodeToPNG() const;
  // Replaces size, format (RGBA32 or RGB24) and pixels with a decoded image, keeping the mip
  // setting; false and an error naming this texture if the bytes are not a valid image.
  bool LoadImage(std::span<const uint8_t> bytes);
  // Gives the texture a new size, keeping its format and settings, with every pixel zero (the
  // GL copies are made again at the next upload); false, with an error, for a refused size.
  bool Reinitialize(int width, int height);

  unsigned BindForSampling() override;

 private:
  Texture2D(std::string name, int width, int height, TextureFormat format, bool mipChain);
  size_t Offset(int x, int y) const {
    return (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_);
  }
  int WrapCoord(int value, int size) const;
  // Takes `pixels` (in `format`) as the storage of a width x height texture.
  void ReplaceStorage(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);
  void Touch(int x, int y) {
    if (x < changeX0_) changeX0_ = x;
    if (y < changeY0_) changeY0_ = y;
    if (x >= changeX1_) changeX1_ = x + 1;
    if (y >= changeY1_) changeY1_ = y + 1;
  }
  void TouchAll() {
    changeX0_ = changeY0_ = 0;
    changeX1_ = width_;
    changeY1_ = height_;
  }
  void ClearChanged() {
    changeX0_ = changeY0_ = 1 << 30;
    changeX1_ = changeY1_ = 0;
  }
  bool ReadPixelsInto(const Rect& source, int destX, int destY, bool gpuCopy);
  // Copies w x h pixels at (x, y) of the bound read framebuffer into the GL texture at
  // (destX, destY), making the texture (without sending any pixels) if it has none yet; false
  // (logged) when GL refuses.
  bool CopyToGpu(int x, int y, int w, int h, int destX, int destY);
  // Uploads `area` of the pixels into the bound texture (all of it when the texture is new).
  void Upload(bool allocate, int x0, int y0, int x1, int y1);

  // One GL copy of the pixels and the rectangle it still lacks.
  struct GpuCopy {
    GlName name;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // empty when x1 <= x0
    bool hasMips = false;
  };
  // GetPixels and GetPixels32: every pixel decoded into C (Color or Color32).
  template <class C>
  std::vector<C> ReadAllPixels() const;
  // SetPixels and SetPixels32: the count check (its error names `operation`), then every pixel.
  template <class C>
  bool WriteAllPixels(const char* operation, std::span<const C> colors);

  TextureFormat format_;
  bool mipChain_;
  std::vector<uint8_t> pixels_;
  bool gpuHasMips_ = false;
  bool doubleBuffered_ = false;
  // Pixels written since the last Apply, as [x0, x1) x [y0, y1).
  int changeX0_ = 0, changeY0_ = 0, changeX1_ = 0, changeY1_ = 0;
  GpuCopy copies_[2];
  int current_ = 0;  // the copy draws sample
};

// Checks a requested texture size against zero and the GL limit; logs "<what> [name]: ..." and
// returns false when it is refused.
bool CheckTextureSize(const char* what, const std::string& name, int width, int height);

}  // namespace platform
