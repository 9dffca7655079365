// The OpenGL ES 3.0 entry points, loaded through libepoxy. Only platform/render includes this.
#pragma once

#include <epoxy/gl.h>
