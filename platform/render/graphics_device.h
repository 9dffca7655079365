// The process's one GL context and the facts the rest of the renderer asks of it.
//
// Nothing starts a context implicitly: a host (the window app, the headless app, a test that
// renders) calls Start or RequireOffscreen once. Code that only computes (meshes, texture pixels,
// camera matrices, materials) works without a context; GL work asked for without one is
// skipped with an error. The context lives until Shutdown or process exit.
#pragma once

#include <memory>
#include <string>

#include "platform/render/render_backend.h"

namespace platform {

class GraphicsDevice {
 public:
  GraphicsDevice() = delete;

  // Creates the context for a screen of the given size. True if a context is running (also when
  // one already was). On failure logs "Renderer: no OpenGL ES 3.0 context ..." with the reason.
  static bool Start(BackendKind kind, int width, int height);
  // The same with a backend the caller made (the window host's configured window).
  static bool Start(std::unique_ptr<RenderBackend> backend, BackendKind kind, int width,
                    int height);
  // Starts the offscreen backend if nothing runs yet; if no context can be had, prints why and
  // exits the process with status 1. For tests and headless runs that must render.
  static void RequireOffscreen();
  static void Shutdown();

  static bool IsStarted();
  static RenderBackend* Backend();
  static BackendKind Kind();

  // GL_MAX_TEXTURE_SIZE of the running context; 16384 when none runs (the cap we accept anyway).
  static int MaxTextureSize();
  // GL_MAX_SAMPLES of the running context, 1 when none runs.
  static int MaxSamples();
  // True when the running context draws on the CPU (Mesa's llvmpipe or softpipe: GL_RENDERER
  // names it); false on a GPU and when none runs.
  static bool SoftwareRasterizer();

  // Blocks until every GL command issued so far has run (glFinish); nothing without a context.
  // For timing a frame with its drawing: the rasterizer may run beside the caller's thread.
  static void Finish();

  // Reads and clears every pending GL error; logs them as "GL error 0x0502 after <where>".
  // Returns true when there was none.
  static bool CheckErrors(const char* where);

  // Called when the context goes away, so that objects drop their GL names without deleting.
  // Each GL-owning object compares its stored generation against this.
  static int Generation();
};

}  // namespace platform
