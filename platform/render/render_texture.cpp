/*
 * Manages the GL objects behind an off-screen target, making them the first time a bind needs
 * them. Drawing goes into the multisampled framebuffer when there is one, otherwise straight into
 * the one that holds the colour texture. resolvePending_ links the two: drawing into the samples
 * sets it, and reading or sampling first runs Resolve, which copies the samples across and clears
 * it. The active target is a shared handle that reads look up; setting it binds nothing by itself.
 */
#include "platform/render/render_texture.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/gl.h"
#include "platform/render/graphics.h"
#include "platform/render/graphics_device.h"
#include "platform/render/texture2d.h"

namespace platform {
namespace {

Handle<RenderTexture>& ActiveTarget() {
  static Handle<RenderTexture> active;
  return active;
}

// Must agree with DepthAttachment: 16 bits is depth alone, while the 24-bit format also carries
// stencil and goes on the combined attachment point. Callers skip both for 0 bits.
GLenum DepthFormat(int bits) {
  return bits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
}
GLenum DepthAttachment(int bits) {
  return bits == 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
}

// Keeps the caller's framebuffer bindings across work that binds others (a target resolved or
// made while another is being drawn into).
class FramebufferGuard {
 public:
  // Saves both bindings, because binding GL_FRAMEBUFFER replaces the draw and the read one
  // together.
  FramebufferGuard() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
  }
  ~FramebufferGuard() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
  }

 private:
  GLint draw_ = 0, read_ = 0;
};

}  // namespace

RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits,
                             int antiAliasing)
    : Texture(std::move(name), width, height), depthBits_(depthBits), antiAliasing_(antiAliasing) {
  SetWrapMode(TextureWrapMode::Clamp);
}

std::unique_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits,
                                                     int antiAliasing, std::string name) {
  if (!CheckTextureSize("RenderTexture", name, width, height)) return nullptr;
  // Depth values are normalised here, so 32 or -1 becomes 24.
  if (depthBits != 0 && depthBits != 16) depthBits = 24;
  // Rounds down to a supported count: 6 gives 4, 3 gives 2, and 0 or less gives 1.
  antiAliasing = antiAliasing >= 8 ? 8 : antiAliasing >= 4 ? 4 : antiAliasing >= 2 ? 2 : 1;
  return std::unique_ptr<RenderTexture>(
      new RenderTexture(std::move(name), width, height, depthBits, antiAliasing));
}

RenderTexture::~RenderTexture() {
  // The shared handle must not go on naming a target that is being destroyed.
  if (ActiveTarget().Get() == this) ActiveTarget().Reset();
  Release();
}

// Stores each GL name in its member before the final check, so that Release can free a partly
// built target when GL refuses it. Framebuffer and texture bindings are put back for the caller;
// the renderbuffer binding is left at 0.
bool RenderTexture::CreateStorage() {
  // The resolve framebuffer exists with or without multisampling, so it serves as the mark that
  // storage is there.
  if (resolveFbo_.Current() != 0) return true;
  if (!GraphicsDevice::IsStarted()) {
    Log::Error("RenderTexture [" + Name() + "]: needs a GL context and none runs");
    return false;
  }
  GraphicsDevice::CheckErrors("before creating a render texture");
  FramebufferGuard guard;
  GLint boundTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Null pixels only reserve the memory; the contents are undefined until something clears or
  // draws.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySamplerState(false);
  samplerDirty_ = false;
  colorTexture_.Set(texture);
  glGenFramebuffers(1, &fbo);
  resolveFbo_.Set(fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // The context may allow fewer samples than asked for: 8 with a limit of 4 gives 4, while
  // antiAliasing_ still says 8. A result of 1 or less takes the single-sampled path.
  const int samples = std::min(antiAliasing_, GraphicsDevice::MaxSamples());
  // With multisampling the depth buffer belongs to the sample framebuffer instead, as all
  // attachments there need the same sample count and Resolve copies colour alone.
  if (depthBits_ > 0 && samples <= 1) {
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depthBits_), width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, DepthAttachment(depthBits_), GL_RENDERBUFFER, depth);
    depthBuffer_.Set(depth);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples > 1) {
    GLuint msaa = 0, color = 0;
    glGenFramebuffers(1, &msaa);
    msaaFbo_.Set(msaa);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa);
    glGenRenderbuffers(1, &color);
    msaaColor_.Set(color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (depthBits_ > 0) {
      GLuint depth = 0;
      glGenRenderbuffers(1, &depth);
      msaaDepth_.Set(depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthFormat(depthBits_), width_,
                                       height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, DepthAttachment(depthBits_), GL_RENDERBUFFER,
                                depth);
    }
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
  const bool clean =
      GraphicsDevice::CheckErrors(("creating render texture [" + Name() + "]").c_str());
  if (!complete || !clean) {
    Log::Error("RenderTexture [" + Name() + "]: GL refused a " + std::to_string(width_) + "x" +
               std::to_string(height_) + " target with " + std::to_string(samples) + " samples");
    // Runs while the guard is still alive, so the caller's framebuffers are bound again after the
    // deletions.
    Release();
    return false;
  }
  return true;
}

// Can be called repeatedly, since names already at 0 are skipped. Size, depth and sample settings
// stay, which is what lets CreateStorage rebuild the target.
void RenderTexture::Release() {
  auto deleteFbo = [](GlName& n) {
    if (unsigned v = n.Current()) glDeleteFramebuffers(1, &v);
    n.name = 0;
  };
  auto deleteRb = [](GlName& n) {
    if (unsigned v = n.Current()) glDeleteRenderbuffers(1, &v);
    n.name = 0;
  };
  deleteFbo(msaaFbo_);
  deleteFbo(resolveFbo_);
  deleteRb(msaaColor_);
  deleteRb(msaaDepth_);
  deleteRb(depthBuffer_);
  if (unsigned v = colorTexture_.Current()) glDeleteTextures(1, &v);
  colorTexture_.name = 0;
  // The samples are gone, so nothing is left to resolve.
  resolvePending_ = false;
}

RenderTexture* RenderTexture::Active() {
  return ActiveTarget().Get();
}
void RenderTexture::SetActive(RenderTexture* target) {
  ActiveTarget() = target;
}

bool RenderTexture::BindForDrawing() {
  if (!CreateStorage()) return false;
  if (unsigned msaa = msaaFbo_.Current()) {
    glBindFramebuffer(GL_FRAMEBUFFER, msaa);
    // Set at bind time, before any draw. The single-sampled path needs no mark because its draws
    // land in the colour texture directly.
    resolvePending_ = true;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_.Current());
  }
  return true;
}

bool RenderTexture::BindResolvedForDrawing() {
  if (!CreateStorage()) return false;
  // Otherwise a later Resolve would copy the old samples over what is about to be drawn.
  resolvePending_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_.Current());
  return true;
}

void RenderTexture::Resolve() {
  if (!resolvePending_) return;
  resolvePending_ = false;
  unsigned msaa = msaaFbo_.Current();
  if (msaa == 0) return;
  FramebufferGuard guard;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_.Current());
  // Source and destination rectangles are identical because a multisample resolve cannot scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool RenderTexture::BindForReading() {
  if (!CreateStorage()) return false;
  Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_.Current());
  return true;
}

// Without a context the size arguments stay untouched. If the active target's storage fails, they
// are already set although the result is false.
bool RenderTexture::BindActiveForRead(int& width, int& height) {
  if (!GraphicsDevice::IsStarted()) return false;
  if (RenderTexture* target = Active()) {
    width = target->Width();
    height = target->Height();
    return target->BindForReading();
  }
  BindScreen(GL_READ_FRAMEBUFFER, width, height);
  return true;
}

// Returns 0 and binds nothing when there is no storage. Resolve keeps the caller's framebuffers,
// so a target can be sampled in the middle of drawing into another one.
unsigned RenderTexture::BindForSampling() {
  if (!GraphicsDevice::IsStarted() || !CreateStorage()) return 0;
  Resolve();
  unsigned texture = colorTexture_.Current();
  glBindTexture(GL_TEXTURE_2D, texture);
  // Sampler settings act on the bound texture, so changes wait until this bind.
  if (samplerDirty_) {
    ApplySamplerState(false);
    samplerDirty_ = false;
  }
  return texture;
}

}  // namespace platform
