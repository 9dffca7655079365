// The renderer: draws what one camera sees, and the per-frame pass over all cameras.
//
// A camera's draw: bind its target (the screen or its render texture), clear as its flags say,
// collect every active and enabled renderer whose object's layer is in the culling mask, sort
// by sorting layer, sorting order, then queue (opaque before transparent), then distance (opaque
// near to far, transparent far to near), and draw each sub-mesh with its material. A two-sided
// opaque draw draws its front faces in its place and its back faces after the other opaque
// draws, where hidden ones fail the depth test before they are shaded.
#pragma once

#include <functional>

namespace platform {

class Camera;
class Engine;
class Texture;

class RenderPipeline {
 public:
  RenderPipeline() = delete;

  // Draws `camera` into its target now. Logs an error without a GL context.
  static void Render(Camera& camera);

  // Draws every enabled camera into its target in depth order and presents the screen. With
  // no camera drawing to the screen the screen is cleared to black.
  static void RenderFrame();

  // Hooks RenderFrame into the engine's render phase. Returns the hook id (Engine's
  // RemovePhaseHook removes it).
  static int Install(Engine& engine);

  // Draw calls issued since the counter was last reset (every camera, every target).
  static int DrawCount();
  static void ResetDrawCount();

  // The 1x1 textures that stand for an unset texture property.
  static Texture* WhiteTexture();
  static Texture* ClearTexture();
  static Texture* BumpTexture();
};

}  // namespace platform
