// How the process's allocator hands memory back to the system.
//
// By default glibc raises its threshold for serving a block from its own mapping each time such
// a block is freed, up to 32 MB: after the first frames, the renderer's per-frame buffers of a
// few hundred kilobytes to megabytes (vertex and bin buffers, uploads, read-backs) come from the
// heap, and the pages they leave stay resident between frames and levels. A fixed threshold
// keeps every block of 256 KB or more in a mapping of its own, returned the moment it is freed,
// and a fixed trim threshold hands the heap's free top back above 128 KB.
#pragma once

namespace platform {

// Call once, first thing in main (before the GL context and the game allocate). Does nothing
// where the allocator is not glibc's.
void ApplyHeapSettings();

}  // namespace platform
