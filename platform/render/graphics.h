// Whole-target operations: the screen framebuffer and blits between textures and targets.
#pragma once

namespace platform {

class RenderTexture;
class Texture;

// Binds the framebuffer standing for the screen to `target` (GL_FRAMEBUFFER, GL_READ_FRAMEBUFFER
// or GL_DRAW_FRAMEBUFFER) and gives its size in pixels. Offscreen, the screen framebuffer first
// takes the engine's screen size. Needs a running context.
void BindScreen(unsigned target, int& width, int& height);

class Graphics {
 public:
  Graphics() = delete;
  // Copies `source` into `dest` (the screen when null), scaled to the destination's size with
  // bilinear filtering. Logs an error and does nothing without a context or a source.
  static void Blit(Texture* source, RenderTexture* dest);
};

}  // namespace platform
