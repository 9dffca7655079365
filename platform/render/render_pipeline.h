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
#include <memory>

namespace platform {

class Camera;
class Engine;
class Texture;

// What one camera sees, recorded to be drawn later, whole or a part at a time: the
// draws in their order with their meshes' buffers (held as they were, see
// Mesh::HoldForDrawing), shaders, states, matrices, the camera's and the lights' values and every
// material value. Textures are sampled as they are when drawn. Drawing it in parts over several
// frames gives the picture one render would have given at the time of the recording, whatever
// the scene does in between.
class RecordedView {
 public:
  struct Data;
  ~RecordedView();
  RecordedView(const RecordedView&) = delete;
  RecordedView& operator=(const RecordedView&) = delete;

 private:
  friend class RenderPipeline;
  explicit RecordedView(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

class RenderPipeline {
 public:
  RenderPipeline() = delete;

  // Draws `camera` into its target now. Logs an error without a GL context.
  static void Render(Camera& camera);
  // Records what `camera` would draw into its target now, drawing nothing; null (logged)
  // without a GL context or when its target cannot be made.
  static std::unique_ptr<RecordedView> Record(Camera& camera);
  // Draws part `part` (0 to parts - 1) of the recorded view into its target: that share of its
  // triangles in their order, the first part clearing the target first. The parts drawn in
  // order, in one frame or several, draw exactly the picture Render would have drawn, pixels and
  // samples alike. Nothing when the target has gone or the part is not one of them.
  static void DrawPart(RecordedView& view, int part, int parts);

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
