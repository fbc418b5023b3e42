#pragma once
// Every benchmark program links a global operator new that counts allocations, so a
// benchmark can report heap allocations per iteration next to its time.
#include <cstddef>

namespace bench {
/// Heap allocations (operator new and new[]) made by the process so far.
std::size_t AllocationCount();
}  // namespace bench
