#include "platform/render/graphics_device.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/render_resources.h"
#include "platform/render/window_backend.h"

namespace platform {
namespace {

struct DeviceState {
  std::unique_ptr<RenderBackend> backend;
  BackendKind kind = BackendKind::Offscreen;
  int maxTextureSize = 16384;
  int maxSamples = 1;
  bool softwareRasterizer = false;
  int generation = 1;
};

// Never destroyed: objects with GL names may outlive any static order; the process's exit takes
// the context with it.
DeviceState& State() {
  static DeviceState* state = new DeviceState;
  return *state;
}

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}

}  // namespace

bool GraphicsDevice::Start(BackendKind kind, int width, int height) {
  if (State().backend) return true;
  return Start(kind == BackendKind::Window ? MakeWindowBackend({}) : MakeOffscreenBackend(), kind,
               width, height);
}

bool GraphicsDevice::Start(std::unique_ptr<RenderBackend> backend, BackendKind kind, int width,
                           int height) {
  DeviceState& state = State();
  if (state.backend) return true;
  std::string error;
  if (!backend->Create(width, height, error)) {
    Log::Error("Renderer: no OpenGL ES 3.0 context (" + error +
               "); headless runs need SDL_VIDEODRIVER=offscreen and Mesa's EGL");
    return false;
  }
  state.backend = std::move(backend);
  state.kind = kind;

  GLint value = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
  state.maxTextureSize = value > 0 ? value : 2048;
  glGetIntegerv(GL_MAX_SAMPLES, &value);
  state.maxSamples = value > 0 ? value : 1;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string rendererName = renderer ? renderer : "";
  state.softwareRasterizer = rendererName.find("llvmpipe") != std::string::npos ||
                             rendererName.find("softpipe") != std::string::npos;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  CheckErrors("starting the renderer");
  RegisterRenderResources();
  return true;
}

void GraphicsDevice::RequireOffscreen() {
  if (IsStarted()) return;
  if (Start(BackendKind::Offscreen, 64, 64)) return;
  std::fprintf(stderr,
               "Renderer: this program renders and no OpenGL ES 3.0 context could be created; "
               "run it with SDL_VIDEODRIVER=offscreen on a machine with Mesa (llvmpipe)\n");
  std::exit(1);
}

void GraphicsDevice::Shutdown() {
  DeviceState& state = State();
  if (!state.backend) return;
  state.backend.reset();
  ++state.generation;
  state.maxTextureSize = 16384;
  state.maxSamples = 1;
  state.softwareRasterizer = false;
}

bool GraphicsDevice::IsStarted() {
  return State().backend != nullptr;
}
RenderBackend* GraphicsDevice::Backend() {
  return State().backend.get();
}
BackendKind GraphicsDevice::Kind() {
  return State().kind;
}
int GraphicsDevice::MaxTextureSize() {
  return State().maxTextureSize;
}
int GraphicsDevice::MaxSamples() {
  return State().maxSamples;
}
bool GraphicsDevice::SoftwareRasterizer() {
  return State().softwareRasterizer;
}
void GraphicsDevice::Finish() {
  if (IsStarted()) glFinish();
}
int GraphicsDevice::Generation() {
  return State().generation;
}

bool GraphicsDevice::CheckErrors(const char* where) {
  if (!IsStarted()) return true;
  bool clean = true;
  // Bounded: a lost context may report errors forever.
  for (int i = 0; i < 16; ++i) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    char text[160];
    std::snprintf(text, sizeof text, "GL error 0x%04X (%s) after %s", error, ErrorName(error),
                  where);
    Log::Error(text);
  }
  return clean;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software rasterizer keeps a few driver allocations it never frees (they show up with
// lit draws of larger meshes, inside swrast_dri.so). They are the driver's, not ours: the leak
// checker of sanitizer builds is told to ignore leaks whose stack passes through it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n";
}

// The sanitizer runtime's tracking of dynamically loaded libraries' thread-local blocks guesses
// a block's bounds from a glibc header it assumes when the block starts 16 bytes into a page;
// a block of Mesa's driver allocated there gets bogus bounds, and the leak check at exit then
// crashes scanning them (which allocation lands there shifts with any change to the program).
// Without that tracking the check scans static thread-local storage only, which holds ours.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif
