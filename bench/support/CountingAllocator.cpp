#include "bench/support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocs = 0;
}

std::size_t bench::AllocationCount() {
    return g_allocs;
}

// The replacements forward to malloc/free; g++ flags every inlined delete as a mismatch,
// which it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
