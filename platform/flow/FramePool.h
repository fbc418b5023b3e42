#pragma once
// Free-list pool for coroutine frames and task states: after warm-up, starting, awaiting and
// finishing tasks takes memory from here and gives it back without touching the heap.
//
// Blocks are grouped in 64-byte size classes up to 4 KiB, carved from 16 KiB chunks so that
// frames made together lie together; bigger requests go to the global allocator. Freed blocks
// stay on their free list for reuse (Trim hands the chunks back once no block is in use).
// Main thread only, like every coroutine of the engine.

#include <cstddef>

namespace eng {

class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kMaxPooled = 4096;

    /// A block of at least `size` bytes, aligned for any type.
    static void* Allocate(std::size_t size);
    /// Returns a block from Allocate; `size` must be the size asked for.
    static void Free(void* p, std::size_t size) noexcept;
    /// Gives the memory back to the global allocator when no block is in use (else nothing).
    static void Trim() noexcept;
    /// Blocks handed out and not yet freed (tests, leak checks).
    static std::size_t Outstanding() noexcept;
};

/// Frame allocation policies for BasicTask: the pool (the default) or the global heap
/// (kept for comparison in the benchmarks).
struct PooledFrames {
    static void* Allocate(std::size_t n) { return FramePool::Allocate(n); }
    static void Free(void* p, std::size_t n) noexcept { FramePool::Free(p, n); }
};
struct HeapFrames {
    static void* Allocate(std::size_t n) { return ::operator new(n); }
    static void Free(void* p, std::size_t) noexcept { ::operator delete(p); }
};

}  // namespace eng
