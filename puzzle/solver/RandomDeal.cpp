/*
 * Fills a pool with the ids, shuffles it from the seed, then cuts it into one slice per type.
 */
#include "puzzle/solver/RandomDeal.h"

#include <algorithm>
#include <random>
#include <utility>

namespace Brisk::SortPuzzle {

BoardState RandomDeal(int types, int perType, int spares, uint64_t seed) {
    // Negative counts become 0, so the cast in the resize below cannot wrap to a huge size.
    types = std::max(types, 0);
    perType = std::max(perType, 0);
    spares = std::max(spares, 0);
    std::vector<int> ids;
    for (int t = 1; t <= types; ++t)
        for (int k = 0; k < perType; ++k) ids.push_back(t);
    // Fisher-Yates on mt19937_64, whose output the standard fixes (std::shuffle's is not).
    std::mt19937_64 rng(seed);
    for (size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[rng() % i]);
    std::vector<std::vector<int>> stacks;
    // With perType 4, container 1 takes pool slots 4 to 7.
    for (int c = 0; c < types; ++c)
        stacks.emplace_back(ids.begin() + c * perType, ids.begin() + (c + 1) * perType);
    stacks.resize(static_cast<size_t>(types + spares));
    return BoardState(perType, std::move(stacks));
}

}  // namespace Brisk::SortPuzzle
