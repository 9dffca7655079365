/*
 * Serves small component allocations from per-size free lists and slabs under one mutex, and
 * passes the rest to the global allocator. A freed block goes to the front of its class's list and
 * is the first to be handed out again; a fresh piece of slab is cut only when that list is empty.
 */
#include "platform/scene/component_allocator.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;  // bigger components go to the global allocator
constexpr std::size_t kSlabBytes = 16 * 1024;

// The link is stored inside the freed block itself, which the 16-byte minimum block size leaves
// room for.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  std::byte* cursor = nullptr;
  std::byte* end = nullptr;
};

struct Pools {
  std::mutex mutex;
  std::array<SizeClass, kLargest / kGranule> classes;
  std::vector<std::unique_ptr<std::byte[]>> slabs;
};

Pools& GetPools() {
  // Never destroyed: components of objects still alive at exit may be freed after static
  // destructors have run.
  static Pools* pools = new Pools();
  return *pools;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

std::size_t ClassIndex(std::size_t size) {
  // Rounds up to whole granules: 40 bytes give index 2, the class of 48-byte blocks, and 1024
  // bytes give 63, the last class.
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* ComponentAllocator::Allocate(std::size_t size) {
  if (!kPooling || size == 0 || size > kLargest) return ::operator new(size);
  Pools& pools = GetPools();
  std::lock_guard lock(pools.mutex);
  SizeClass& sizeClass = pools.classes[ClassIndex(size)];
  if (sizeClass.free != nullptr) {
    FreeBlock* block = sizeClass.free;
    sizeClass.free = block->next;
    return block;
  }
  const std::size_t blockSize = (ClassIndex(size) + 1) * kGranule;
  // A tail too short for one more block stays unused: 341 blocks of 48 bytes fill 16368 of 16384
  // bytes.
  if (sizeClass.cursor == nullptr || sizeClass.cursor + blockSize > sizeClass.end) {
    pools.slabs.push_back(std::make_unique<std::byte[]>(kSlabBytes));
    sizeClass.cursor = pools.slabs.back().get();
    sizeClass.end = sizeClass.cursor + kSlabBytes;
  }
  void* block = sizeClass.cursor;
  sizeClass.cursor += blockSize;
  return block;
}

void ComponentAllocator::Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  // This test must match the one in Allocate, or a block would go back to the wrong allocator.
  if (!kPooling || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  Pools& pools = GetPools();
  std::lock_guard lock(pools.mutex);
  SizeClass& sizeClass = pools.classes[ClassIndex(size)];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = sizeClass.free;
  sizeClass.free = freed;
}

}  // namespace platform
