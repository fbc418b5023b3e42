#pragma once
// The rules of one board, engine-free: the capacity, every container as a stack of type ids
// (bottom first) and the piece that is lifted, with what a tap does, when a container and the
// level are clear, and whole moves (lift + drop) for search, undo and hints.
//
// This is the one place the rules live. InGamePresenter asks it what a tap on a container
// does and then plays that on the piece and container models; the solver, hints, undo, bots
// and the QA harness use it directly. It includes nothing of the engine: a plain value type,
// cheap to copy, compared and hashed by content.
//
// The rules, as players meet them:
//  - A tap while nothing is lifted lifts the top piece of the container, unless the container
//    is empty or clear (a finished jar stays finished).
//  - A tap while a piece is lifted drops it on the tapped container when that one is not full,
//    whatever the types; tapping the source again puts the piece back on top of it the same
//    way. A full container refuses the drop and the piece goes home to its source.
//  - Full means holding at least the capacity (a container may start over it). Clear means
//    full and holding one single type id. The level is clear when no piece is lifted and every
//    container is clear or empty: a piece in the hand is still to be placed, so a board whose
//    last drop lands while another piece is lifted is not cleared by that landing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brisk::SortPuzzle {

/// Full: at least `capacity` pieces.
bool IsFullStack(size_t pieceCount, int capacity);
/// Clear: full and every piece of one type id.
bool IsClearStack(const std::vector<int>& typeIds, int capacity);

/// What a tap on a container does.
enum class TapAction {
    Nothing,   ///< empty or clear container while nothing is lifted; a container not on the board
    Lift,      ///< the top piece rises out of the tapped container
    PutBack,   ///< the lifted piece drops back on top of its own source (a full drop move)
    Drop,      ///< the lifted piece drops on top of the tapped container
    SendHome,  ///< the tapped container is full: the piece falls straight back into its source
};
const char* TapActionName(TapAction a);

struct TapOutcome {
    TapAction action = TapAction::Nothing;
    /// Source of a lift, target of a drop or a put-back, the source for a send-home; -1 for
    /// nothing.
    int container = -1;
    /// A drop or put-back made its target clear (the moment the customers and coins react).
    bool madeClear = false;
};

/// A whole move for search: lift from `from`, drop on `to` (container indices from 0).
struct Move {
    int from = -1;
    int to = -1;
    friend bool operator==(const Move&, const Move&) = default;
};

class BoardState {
public:
    BoardState() = default;
    /// `stacks[k]` is container k, bottom first. A capacity below 0 counts as 0.
    BoardState(int capacity, std::vector<std::vector<int>> stacks);

    int Capacity() const { return capacity_; }
    int ContainerCount() const { return static_cast<int>(stacks_.size()); }
    /// Container k's type ids, bottom first. Throws std::out_of_range for a k not on the board.
    const std::vector<int>& Stack(int k) const;
    const std::vector<std::vector<int>>& Stacks() const { return stacks_; }

    bool IsLifting() const { return liftedFrom_ >= 0; }
    /// Type id of the lifted piece; 0 when nothing is lifted.
    int LiftedType() const { return liftedType_; }
    /// Source of the lifted piece; -1 when nothing is lifted.
    int LiftedFrom() const { return liftedFrom_; }

    /// False for a k not on the board.
    bool IsFull(int k) const;
    bool IsClear(int k) const;
    bool IsEmpty(int k) const;
    /// Nothing lifted, and every container clear or empty.
    bool IsLevelClear() const;

    /// What a tap on container k would do now; changes nothing. A k not on the board does
    /// nothing.
    TapOutcome WhatTapDoes(int k) const;
    /// Plays a tap on container k and says what it did.
    TapOutcome Tap(int k);
    /// Lifts `typeId` as if it had just been taken from container `from` (used to mirror a
    /// board whose piece is in the air). Throws std::logic_error when a piece is already lifted
    /// and std::out_of_range for a `from` not on the board.
    void SetLifted(int typeId, int from);

    /// A move can be made when nothing is lifted, from != to, `from` is neither empty nor clear
    /// and `to` is not full.
    bool IsLegal(Move m) const;
    /// Every legal move, `from` ascending then `to` ascending. Empty while a piece is lifted.
    std::vector<Move> LegalMoves() const;
    /// Plays a legal move. Throws std::invalid_argument for a move that is not legal.
    void Apply(Move m);
    /// Takes back a move that was the last one applied: the top of `to` returns on top of
    /// `from` (without a capacity check: `from` may have started over capacity). Throws
    /// std::invalid_argument when nothing is lifted-free or `to` is empty.
    void Undo(Move m);

    /// Hash of the board with its containers taken in sorted order: boards that differ only by
    /// the order of their containers hash alike (they are the same position for search). The
    /// lifted piece and the capacity take part.
    uint64_t CanonicalHash() const;
    /// Same board up to the order of containers (what CanonicalHash groups together).
    bool SameCanonical(const BoardState& other) const;

    /// Board text as the harness's --deal takes it: "1,1,2;3;;" (lifted piece not shown);
    /// ParseDeal (DealText.h) reads it back.
    std::string ToDealText() const;

    friend bool operator==(const BoardState&, const BoardState&) = default;

private:
    bool OnBoard(int k) const { return k >= 0 && k < ContainerCount(); }
    std::vector<std::vector<int>> SortedStacks() const;

    int capacity_ = 0;
    std::vector<std::vector<int>> stacks_;
    int liftedType_ = 0;
    int liftedFrom_ = -1;
};

}  // namespace Brisk::SortPuzzle
