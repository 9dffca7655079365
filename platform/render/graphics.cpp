/*
 * Copies the color of a texture to a render texture or the screen with a framebuffer blit. The
 * source is bound for reading, through a temporary framebuffer if it is not a render texture, then
 * the destination is bound for drawing. These bindings disturb each other, so their order matters.
 */
#include "platform/render/graphics.h"

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/render/gl.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture2d.h"

namespace platform {

void BindScreen(unsigned target, int& width, int& height) {
  RenderBackend* backend = GraphicsDevice::Backend();
  if (GraphicsDevice::Kind() == BackendKind::Offscreen) {
    if (Engine* engine = Engine::Current()) {
      // Offscreen, the screen follows the engine's size; this must happen before the drawable size
      // is read.
      backend->ResizeScreen(engine->Screen().width, engine->Screen().height);
    }
  }
  backend->DrawableSize(width, height);
  glBindFramebuffer(target, backend->ScreenFramebuffer());
}

void Graphics::Blit(Texture* source, RenderTexture* dest) {
  if (source == nullptr) {
    Log::Error("Graphics.Blit: no source texture");
    return;
  }
  if (!GraphicsDevice::IsStarted()) {
    Log::Error("Graphics.Blit: [" + source->Name() + "] needs a GL context and none runs");
    return;
  }
  GLuint readFbo = 0;
  int srcWidth = source->Width(), srcHeight = source->Height();
  if (auto* rt = dynamic_cast<RenderTexture*>(source)) {
    // Nothing has been allocated yet, so a failed bind can simply return.
    if (!rt->BindForReading()) return;
  } else {
    unsigned texture = source->BindForSampling();
    if (texture == 0) return;
    glGenFramebuffers(1, &readFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  }
  int dstWidth = 0, dstHeight = 0;
  if (dest != nullptr) {
    if (!dest->BindResolvedForDrawing()) {
      if (readFbo) glDeleteFramebuffers(1, &readFbo);
      return;
    }
    // BindResolvedForDrawing binds GL_FRAMEBUFFER, which resets the read binding too.
    dstWidth = dest->Width();
    dstHeight = dest->Height();
    // Remembers the destination's framebuffer, so it can be bound for drawing again once the read
    // side is restored.
    GLint drawFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    if (auto* rt = dynamic_cast<RenderTexture*>(source)) {
      rt->BindForReading();
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
  } else {
    BindScreen(GL_DRAW_FRAMEBUFFER, dstWidth, dstHeight);
  }
  // Stretches the whole source over the whole destination: 100 x 50 onto 200 x 200 doubles the
  // width and quadruples the height.
  glBlitFramebuffer(0, 0, srcWidth, srcHeight, 0, 0, dstWidth, dstHeight, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (readFbo) glDeleteFramebuffers(1, &readFbo);
  GraphicsDevice::CheckErrors(("blitting [" + source->Name() + "]").c_str());
}

}  // namespace platform
