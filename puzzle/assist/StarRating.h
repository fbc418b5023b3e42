#pragma once
// Stars for a cleared level, from the moves made and the level's par: three at or under par,
// two within a quarter over it (at least two moves of slack), one otherwise.

namespace Brisk::SortPuzzle {

/// 1 to 3; 0 when the par is unknown (par < 0).
inline int StarsFor(int moves, int par) {
    if (par < 0) return 0;
    if (moves <= par) return 3;
    const int slack = par / 4 > 2 ? par / 4 : 2;
    return moves <= par + slack ? 2 : 1;
}

}  // namespace Brisk::SortPuzzle
