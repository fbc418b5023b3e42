#include "platform/flow/FramePool.h"

#include <new>

namespace eng {

namespace {
constexpr std::size_t kClasses = FramePool::kMaxPooled / FramePool::kGranule;
struct FreeBlock {
    FreeBlock* next;
};
struct PoolState {
    FreeBlock* heads[kClasses] = {};
    std::size_t outstanding = 0;
};
PoolState& State() {
    static PoolState s;  // never destroyed before the last frame: trivial destructor
    return s;
}
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / FramePool::kGranule; }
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
    return ::operator new((c + 1) * kGranule);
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
    for (auto& h : s.heads) {
        while (h) {
            FreeBlock* n = h->next;
            ::operator delete(h);
            h = n;
        }
    }
}

std::size_t FramePool::Outstanding() noexcept { return State().outstanding; }

}  // namespace eng
