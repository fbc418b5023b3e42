/*
 * Finds a shortest solution by walking boards in order of their distance from the start. The
 * `seen` list is both the queue and the record of parents, and byHash finds repeats in it. Once a
 * child clears the level, the parent links give the moves back to the root.
 */
#include "puzzle/solver/BreadthFirstSearch.h"

#include <algorithm>
#include <unordered_map>

namespace Brisk::SortPuzzle {

BreadthFirstResult BreadthFirstSolve(const BoardState& start, size_t maxBoards) {
    BreadthFirstResult out;
    BoardState root = start;
    // Tapping the source returns the piece whether that counts as a put-back or a send-home.
    if (root.IsLifting()) root.Tap(root.LiftedFrom());
    if (root.IsLevelClear()) {
        out.finished = out.solvable = true;
        return out;
    }
    struct Seen {
        BoardState board;
        size_t parent;
        Move move;
    };
    std::vector<Seen> seen{{root, 0, {}}};
    std::unordered_multimap<uint64_t, size_t> byHash{{root.CanonicalHash(), 0}};
    auto known = [&](const BoardState& b) {
        auto [lo, hi] = byHash.equal_range(b.CanonicalHash());
        // Different boards can share a hash, so each candidate is compared in full.
        return std::any_of(lo, hi,
                           [&](const auto& e) { return seen[e.second].board.SameCanonical(b); });
    };
    for (size_t next = 0; next < seen.size(); ++next) {
        ++out.expanded;
        const BoardState board = seen[next].board;  // copied: `seen` grows below
        for (Move m : board.LegalMoves()) {
            BoardState child = board;
            child.Apply(m);
            if (known(child)) continue;
            // Leaves `finished` false, so unsolvable is not claimed.
            if (seen.size() >= maxBoards) return out;
            seen.push_back({child, next, m});
            byHash.emplace(child.CanonicalHash(), seen.size() - 1);
            if (child.IsLevelClear()) {
                // Index 0 is the root, which has no move of its own.
                for (size_t n = seen.size() - 1; n != 0; n = seen[n].parent)
                    out.moves.push_back(seen[n].move);
                std::reverse(out.moves.begin(), out.moves.end());
                out.finished = out.solvable = true;
                return out;
            }
        }
    }
    out.finished = true;
    return out;
}

}  // namespace Brisk::SortPuzzle
