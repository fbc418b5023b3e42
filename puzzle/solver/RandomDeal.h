#pragma once
// Shuffled boards for benchmarks, tests and tools: `types` type ids (1..types), `perType`
// pieces each, dealt into full containers of `perType` slots, then `spares` empty containers.
// The same seed gives the same board on every machine (a fixed generator and shuffle).

#include <cstdint>

#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

/// Capacity `perType`; `types` full containers followed by `spares` empty ones.
BoardState RandomDeal(int types, int perType, int spares, uint64_t seed);

}  // namespace Brisk::SortPuzzle
