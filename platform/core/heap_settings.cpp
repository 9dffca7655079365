#include "platform/core/heap_settings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ApplyHeapSettings() {
#if defined(__GLIBC__)
  // Both are set: a block freed before main (a library's start-up) may already have raised the
  // trim threshold to twice its own size, and setting the mmap threshold leaves it there; the
  // heap's top would then keep up to that much resident.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace platform
