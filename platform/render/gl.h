// The OpenGL ES 3.0 entry points: loaded through libepoxy on the desktop, WebGL 2 in the browser
// build. Only platform/render includes this.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
