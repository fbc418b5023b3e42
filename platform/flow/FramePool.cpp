#include "platform/flow/FramePool.h"

#include <algorithm>
#include <new>

namespace eng {

namespace {
constexpr std::size_t kClasses = FramePool::kMaxPooled / FramePool::kGranule;
struct FreeBlock {
    FreeBlock* next;
};
struct Chunk {
    Chunk* next;
};
constexpr std::size_t kChunkHeader = 64;  // keeps blocks 64-byte aligned
constexpr std::size_t kChunkBytes = 16384;
struct PoolState {
    FreeBlock* heads[kClasses] = {};
    Chunk* chunks = nullptr;
    std::size_t outstanding = 0;
};
PoolState& State() {
    static PoolState s;  // never destroyed before the last frame: trivial destructor
    return s;
}
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / FramePool::kGranule;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    PoolState& s = State();
    ++s.outstanding;
    if (size > kMaxPooled) return ::operator new(size);
    std::size_t c = ClassOf(size);
    if (FreeBlock* b = s.heads[c]) {
        s.heads[c] = b->next;
        return b;
    }
    // Carve a whole chunk: frames made together sit together, which keeps a pass over many
    // waiting tasks in cache.
    const std::size_t block = (c + 1) * kGranule;
    const std::size_t count = std::max<std::size_t>(4, kChunkBytes / block);
    auto* raw = static_cast<unsigned char*>(::operator new(kChunkHeader + block * count));
    auto* chunk = reinterpret_cast<Chunk*>(raw);
    chunk->next = s.chunks;
    s.chunks = chunk;
    unsigned char* first = raw + kChunkHeader;
    for (std::size_t i = count; i-- > 1;) {
        auto* b = reinterpret_cast<FreeBlock*>(first + i * block);
        b->next = s.heads[c];
        s.heads[c] = b;
    }
    return first;
}

void FramePool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    PoolState& s = State();
    --s.outstanding;
    if (size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    std::size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = s.heads[c];
    s.heads[c] = b;
}

void FramePool::Trim() noexcept {
    PoolState& s = State();
    if (s.outstanding != 0) return;  // blocks of every chunk may still be in use
    for (auto& h : s.heads) h = nullptr;
    while (Chunk* c = s.chunks) {
        s.chunks = c->next;
        ::operator delete(c);
    }
}

std::size_t FramePool::Outstanding() noexcept {
    return State().outstanding;
}

}  // namespace eng
