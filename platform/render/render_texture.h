// Off-screen render targets: a colour texture with an optional depth buffer and multisampling.
//
// GL storage is made on first use (or Create) and freed by Release or destruction; the size and
// settings exist without a context. A multisampled target draws into its sample buffer and is
// resolved into its colour texture before it is read, sampled or blitted.
#pragma once

#include <memory>
#include <string>

#include "platform/render/gl_name.h"
#include "platform/render/texture.h"

namespace platform {

class RenderTexture : public Texture {
 public:
  // `depthBits` 0, 16 or 24 (anything else is taken as 24); `antiAliasing` 1, 2, 4 or 8 samples,
  // capped at what the context offers. Null, with an error naming the target and the size, when
  // the size is refused (see CheckTextureSize).
  static std::unique_ptr<RenderTexture> Create(int width, int height, int depthBits = 24,
                                               int antiAliasing = 1,
                                               std::string name = "RenderTexture");
  ~RenderTexture() override;

  int DepthBits() const { return depthBits_; }
  int AntiAliasing() const { return antiAliasing_; }

  // Makes the GL storage; false (with an error) without a context or if GL refuses.
  bool CreateStorage();
  bool IsCreated() { return resolveFbo_.Current() != 0; }
  // Frees the GL storage; the next use makes it again.
  void Release();

  // The target that reads (Texture2D::ReadPixels) and blits use; null is the screen.
  static RenderTexture* Active();
  static void SetActive(RenderTexture* target);

  // Binds the framebuffer to draw into (the sample buffer if multisampled) and marks the colour
  // texture stale. False if the storage cannot be made.
  bool BindForDrawing();
  // Binds the single-sampled framebuffer to draw into (what a blit writes), dropping any
  // unresolved samples.
  bool BindResolvedForDrawing();
  // Binds the active target (resolved) as GL_READ_FRAMEBUFFER and gives its size; the screen
  // when no target is active. False without a context.
  static bool BindActiveForRead(int& width, int& height);
  // Resolves and binds the single-sampled framebuffer for reading.
  bool BindForReading();

  unsigned BindForSampling() override;
  // Resolves the samples drawn since the last resolve into the colour texture (reads, samples
  // and blits do it themselves when they need it). The GL waits for the drawing to be done, and
  // the resolve itself runs on the GPU: resolving before other work lets the two overlap.
  void Resolve();

 private:
  RenderTexture(std::string name, int width, int height, int depthBits, int antiAliasing);

  int depthBits_;
  int antiAliasing_;
  GlName colorTexture_;
  GlName resolveFbo_;
  GlName depthBuffer_;  // depth of the single-sampled framebuffer (no MSAA)
  GlName msaaFbo_;
  GlName msaaColor_;
  GlName msaaDepth_;
  bool resolvePending_ = false;
};

}  // namespace platform
