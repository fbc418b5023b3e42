/*
 * Holds a board as stacks of type ids plus at most one lifted piece, and changes it in two ways:
 * tap by tap, or by whole moves. WhatTapDoes makes the decision and Tap carries it out, so a
 * preview and the real tap cannot disagree. Apply and Undo skip the lifted state and refuse to run
 * while a piece is in the air. The canonical hash and comparison work on sorted copies, which
 * leaves container indices untouched for the callers.
 */
#include "puzzle/rules/BoardState.h"

#include <algorithm>
#include <stdexcept>

namespace Brisk::SortPuzzle {

// A capacity of 0 or less makes every stack full, even an empty one, so nothing can be dropped
// there.
bool IsFullStack(size_t pieceCount, int capacity) {
    return capacity <= 0 || pieceCount >= static_cast<size_t>(capacity);
}

bool IsClearStack(const std::vector<int>& typeIds, int capacity) {
    // The empty test matters at capacity 0, where an empty stack counts as full; it also keeps
    // front() below valid.
    if (!IsFullStack(typeIds.size(), capacity) || typeIds.empty()) return false;
    return std::all_of(typeIds.begin(), typeIds.end(),
                       [&](int id) { return id == typeIds.front(); });
}

const char* TapActionName(TapAction a) {
    switch (a) {
        case TapAction::Nothing:
            return "nothing";
        case TapAction::Lift:
            return "lift";
        case TapAction::PutBack:
            return "put back";
        case TapAction::Drop:
            return "drop";
        case TapAction::SendHome:
            return "send home";
    }
    return "?";
}

// The clamp keeps capacity_ from ever being negative, which the widening cast in CanonicalHash
// relies on.
BoardState::BoardState(int capacity, std::vector<std::vector<int>> stacks)
    : capacity_(std::max(capacity, 0)), stacks_(std::move(stacks)) {}

const std::vector<int>& BoardState::Stack(int k) const {
    if (!OnBoard(k))
        throw std::out_of_range("no container " + std::to_string(k) + " on a board of " +
                                std::to_string(ContainerCount()));
    return stacks_[static_cast<size_t>(k)];
}

// OnBoard is tested first because Stack throws for an index off the board, while these three
// queries answer false.
bool BoardState::IsFull(int k) const {
    return OnBoard(k) && IsFullStack(Stack(k).size(), capacity_);
}
bool BoardState::IsClear(int k) const {
    return OnBoard(k) && IsClearStack(Stack(k), capacity_);
}
bool BoardState::IsEmpty(int k) const {
    return OnBoard(k) && Stack(k).empty();
}

bool BoardState::IsLevelClear() const {
    if (IsLifting()) return false;
    for (const auto& s : stacks_)
        if (!s.empty() && !IsClearStack(s, capacity_)) return false;
    return true;
}

TapOutcome BoardState::WhatTapDoes(int k) const {
    if (!OnBoard(k)) return {};
    if (!IsLifting()) {
        if (IsClear(k) || IsEmpty(k)) return {};
        return {TapAction::Lift, k, false};
    }
    // This comes before the put-back case, so a source still full after the lift gives SendHome.
    // With capacity 4 and a source that started with 5, lifting leaves 4, and tapping it again
    // sends the piece home.
    if (IsFull(k)) return {TapAction::SendHome, liftedFrom_, false};
    // Tries the drop on a copy, since madeClear describes the stack after landing: at capacity 3,
    // a 1 dropped on [1,1] gives [1,1,1] and reports true.
    std::vector<int> after = Stack(k);
    after.push_back(liftedType_);
    return {k == liftedFrom_ ? TapAction::PutBack : TapAction::Drop, k,
            IsClearStack(after, capacity_)};
}

TapOutcome BoardState::Tap(int k) {
    const TapOutcome out = WhatTapDoes(k);
    switch (out.action) {
        case TapAction::Nothing:
            break;
        case TapAction::Lift:
            liftedType_ = stacks_[static_cast<size_t>(k)].back();
            stacks_[static_cast<size_t>(k)].pop_back();
            liftedFrom_ = k;
            break;
        // One push serves all three, because out.container is already the stack that receives the
        // piece: the tapped one, or the source for a send-home.
        case TapAction::PutBack:
        case TapAction::Drop:
        case TapAction::SendHome:
            // Home takes the piece back even when its source started over capacity.
            stacks_[static_cast<size_t>(out.container)].push_back(liftedType_);
            // Both fields return to their defaults, as operator== compares them; a board after a
            // lift and put-back equals the one before.
            liftedType_ = 0;
            liftedFrom_ = -1;
            break;
    }
    return out;
}

// Does not pop anything: the stack of `from` must already be without the piece, or it would be
// counted twice.
void BoardState::SetLifted(int typeId, int from) {
    if (IsLifting()) throw std::logic_error("a piece is already lifted");
    if (!OnBoard(from))
        throw std::out_of_range("no container " + std::to_string(from) + " to lift from");
    liftedType_ = typeId;
    liftedFrom_ = from;
}

// Being full does not stop a container from being a source, only from being a target.
bool BoardState::IsLegal(Move m) const {
    return !IsLifting() && OnBoard(m.from) && OnBoard(m.to) && m.from != m.to && !IsEmpty(m.from) &&
           !IsClear(m.from) && !IsFull(m.to);
}

// For "1,1,2;3;;" at capacity 3 this gives five moves: 0 to 1, 2 and 3, then 1 to 2 and 3.
// Container 0 is full and so takes nothing.
std::vector<Move> BoardState::LegalMoves() const {
    std::vector<Move> moves;
    for (int from = 0; from < ContainerCount(); ++from)
        for (int to = 0; to < ContainerCount(); ++to)
            if (IsLegal({from, to})) moves.push_back({from, to});
    return moves;
}

void BoardState::Apply(Move m) {
    if (!IsLegal(m))
        throw std::invalid_argument("move " + std::to_string(m.from) + " -> " +
                                    std::to_string(m.to) + " is not legal on " + ToDealText());
    auto& from = stacks_[static_cast<size_t>(m.from)];
    // IsLegal has ruled out from == to, so the two references name different stacks and the push
    // cannot disturb from.back().
    stacks_[static_cast<size_t>(m.to)].push_back(from.back());
    from.pop_back();
}

// Moves must be undone in the reverse order of Apply, because this takes whatever is now on top of
// `to` and does not check that `m` put it there.
void BoardState::Undo(Move m) {
    if (IsLifting()) throw std::logic_error("cannot undo a move while a piece is lifted");
    if (!OnBoard(m.from) || !OnBoard(m.to) || m.from == m.to || IsEmpty(m.to))
        throw std::invalid_argument("move " + std::to_string(m.from) + " -> " +
                                    std::to_string(m.to) + " cannot be undone on " + ToDealText());
    auto& to = stacks_[static_cast<size_t>(m.to)];
    stacks_[static_cast<size_t>(m.from)].push_back(to.back());
    to.pop_back();
}

std::vector<std::vector<int>> BoardState::SortedStacks() const {
    std::vector<std::vector<int>> sorted = stacks_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

uint64_t BoardState::CanonicalHash() const {
    // FNV-1a over the sorted stacks, with a separator per stack so [1][2] and [1,2] differ.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<uint64_t>(capacity_));
    // The source index is left out on purpose of the position: it changes with container order,
    // which this hash ignores. SameCanonical leaves it out too.
    mix(static_cast<uint64_t>(static_cast<uint32_t>(liftedType_)));
    for (const auto& s : SortedStacks()) {
        // Ids are narrowed to 32 bits before mixing, so none can equal this 64-bit separator.
        mix(0xfffffffffffffffful);
        for (int id : s) mix(static_cast<uint64_t>(static_cast<uint32_t>(id)));
    }
    return h;
}

// Settles what equal hashes only suggest, since different boards can share a hash.
bool BoardState::SameCanonical(const BoardState& other) const {
    return capacity_ == other.capacity_ && liftedType_ == other.liftedType_ &&
           IsLifting() == other.IsLifting() && SortedStacks() == other.SortedStacks();
}

std::string BoardState::ToDealText() const {
    std::string out;
    for (size_t k = 0; k < stacks_.size(); ++k) {
        // Separators go between stacks, so a trailing empty container shows as a final ';'.
        if (k) out += ';';
        for (size_t i = 0; i < stacks_[k].size(); ++i) {
            if (i) out += ',';
            out += std::to_string(stacks_[k][i]);
        }
    }
    return out;
}

}  // namespace Brisk::SortPuzzle
