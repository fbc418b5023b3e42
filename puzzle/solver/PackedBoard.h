#pragma once
// The solver's compact picture of a board: type ids renumbered 1..T (one byte each), every
// container a fixed block of 64-bit words holding eight one-byte slots each, bottom piece in
// the lowest byte, empty slots 0. A search state is the blocks of all containers sorted, so
// boards that differ only by the order of their containers are one state.
//
// It also holds the lower bound that guides the search (see LowerBound). Nothing here decides
// a rule of the game: legality follows BoardState's rules, and the tests hold the two together.

#include <cstdint>
#include <vector>

#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

class PackedBoard {
public:
    /// Largest number of distinct type ids a board may hold (one byte per piece).
    static constexpr int kMaxTypes = 255;
    /// Largest number of containers (a move keeps its two indices in one byte each).
    static constexpr int kMaxContainers = 255;

    /// Lays out `board` (its lifted piece, if any, must already be back in a container).
    /// Throws std::invalid_argument for more than kMaxTypes distinct type ids or more than
    /// kMaxContainers containers.
    explicit PackedBoard(const BoardState& board);

    int Containers() const { return containers_; }
    /// 64-bit words per container.
    int Words() const { return words_; }
    /// Words of one whole state.
    int StateWords() const { return containers_ * words_; }
    int Capacity() const { return capacity_; }
    /// Number of distinct type ids.
    int Types() const { return static_cast<int>(typeIds_.size()); }
    /// Type id of dense type t (1..Types()).
    int TypeId(int t) const { return typeIds_[static_cast<size_t>(t - 1)]; }
    /// Dense type of a type id; 0 when the board holds none of it.
    int DenseOf(int typeId) const;

    /// Writes the containers of `stacks` (board order, not sorted) into `out` (StateWords()).
    void Pack(const std::vector<std::vector<int>>& stacks, uint64_t* out) const;
    /// The start board in board order.
    const std::vector<uint64_t>& Start() const { return start_; }

    /// Pieces in container block `c`.
    int Size(const uint64_t* c) const;
    static uint8_t At(const uint64_t* c, int i) {
        return static_cast<uint8_t>(c[i >> 3] >> ((i & 7) * 8));
    }
    static void Set(uint64_t* c, int i, uint8_t v) {
        const int shift = (i & 7) * 8;
        c[i >> 3] = (c[i >> 3] & ~(uint64_t{0xff} << shift)) | (uint64_t{v} << shift);
    }
    /// Full and of one single type (the game's "clear"); false for an empty block.
    bool IsClear(const uint64_t* c, int size) const;

    /// Sorts the container blocks of a state (the canonical form).
    void Canonicalize(uint64_t* state) const;
    /// Container block order used by Canonicalize (any fixed total order will do).
    int Compare(const uint64_t* a, const uint64_t* b) const;
    /// Hash of one container block. A state's hash is the sum over its containers, so it does
    /// not depend on their order and a move changes it by two blocks' worth (see ChildHash).
    uint64_t BlockHash(const uint64_t* block) const;
    uint64_t Hash(const uint64_t* state) const;

    struct Estimate {
        int lowerBound = 0;   ///< moves still needed at least
        bool solved = false;  ///< every container empty or clear
        int clear = 0;        ///< containers clear now
    };

    /// What the lower bound reads of one board, per container and per type, kept so that the
    /// estimate of each child costs a few steps instead of a pass over the board.
    struct Summary {
        std::vector<int> size,
            run;  ///< per container; run: pieces of the bottom type from the bottom up
        std::vector<uint8_t> bottom;  ///< dense type of the bottom piece, 0 when empty
        std::vector<int> next;    ///< the next container with the same bottom type, -1 at the end
        std::vector<int> head;    ///< first container of each dense type t (index t), -1 if none
        std::vector<int> lostOf;  ///< the "lost" term of each dense type (index t)
        int above = 0, lost = 0, unfinished = 0, clear = 0;
    };
    void Summarize(const uint64_t* state, Summary& s) const;

    /// An admissible lower bound on the moves left, with the goal test. Every piece above the
    /// bottom run of its container must move at least once (the container can only end clear
    /// or empty); and type t ends in at most count_t / capacity containers, so of the
    /// containers whose bottom run is t all but that many lose their whole run ("lost"), the
    /// shortest runs at the least. The two sets of pieces are disjoint, so the sum stays a
    /// lower bound; one move moves one piece, so it falls by at most one per move (consistent).
    Estimate Evaluate(const uint64_t* state) const;
    /// Evaluate of the board that moving the top of container `from` onto `to` makes, from the
    /// summary of the board before the move (indices in that board's order).
    Estimate EstimateChild(const Summary& s, int from, int to, uint8_t piece) const;

    /// True when the counts alone rule a solution out: with no container over capacity every
    /// finished container holds exactly `capacity` pieces, so each type's count must be a
    /// multiple of it.
    bool CountsRuleOut() const;

private:
    int containers_ = 0;
    int words_ = 1;
    int capacity_ = 0;
    bool overfull_ = false;
    std::vector<int> typeIds_;
    std::vector<int> counts_;  ///< pieces per dense type (index t - 1)
    std::vector<int> keep_;    ///< containers a type can finish in (index t - 1)
    std::vector<uint64_t> start_;
};

}  // namespace Brisk::SortPuzzle
