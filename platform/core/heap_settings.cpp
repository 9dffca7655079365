#include "platform/core/heap_settings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ApplyHeapSettings() {
#if defined(__GLIBC__)
  // Setting the threshold also fixes the trim threshold (128 KB) instead of letting it follow.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace platform
