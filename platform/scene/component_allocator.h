// Packs components of the same size class next to each other in slabs, so the frame loop's walk
// over behaviours touches few cache lines. Freed blocks are reused by later components of the
// same size class; memory goes back to the system only at exit. Sanitizer builds use the global
// allocator instead, so every access stays checked.
#pragma once

#include <cstddef>

namespace platform {

class ComponentAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace platform
