#include "puzzle/solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <queue>
#include <stdexcept>

#include "puzzle/solver/PackedBoard.h"

namespace Brisk::SortPuzzle {

const char* SolveStatusName(SolveStatus s) {
    switch (s) {
        case SolveStatus::Searching:
            return "searching";
        case SolveStatus::Solved:
            return "solved";
        case SolveStatus::Unsolvable:
            return "unsolvable";
        case SolveStatus::OutOfBudget:
            return "out of budget";
    }
    return "?";
}

namespace {

constexpr int kWeightScale = 16;
constexpr uint32_t kNoNode = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kClockEvery = 64;  // expansions between two looks at the clock

/// One best-first search over canonical boards. Moves are stored in the canonical container
/// indices of the parent board; Path() turns them back into board indices.
class Search {
public:
    struct Outcome {
        bool exhausted = false;  ///< the open list ran empty
        bool nodeLimit = false;  ///< no more room for boards
    };

    /// `proving`: plain A* that keeps going until nothing open can beat `bound` (the length of
    /// a solution in hand); otherwise the weighted search that stops at its first goal.
    Search(const PackedBoard& pb, const std::vector<int>& denseOrder, int startClear, bool proving,
           int weightScaled, int bound, size_t maxNodes)
        : pb_(pb),
          order_(denseOrder),
          startClear_(startClear),
          proving_(proving),
          weight_(proving ? kWeightScale : weightScaled),
          bound_(bound),
          maxNodes_(maxNodes),
          sw_(static_cast<size_t>(pb.StateWords())) {
        std::vector<uint64_t> root = pb.Start();
        pb.Canonicalize(root.data());
        table_.assign(1024, 0);
        const PackedBoard::Estimate e = pb.Evaluate(root.data());
        const uint32_t n =
            AddNode(root.data(), pb.Hash(root.data()), kNoNode, 0, 0, 0, e.lowerBound);
        if (e.solved)
            goal_ = n;
        else
            Push(n);
    }

    /// Expands one node; false when there was none to expand (the outcome says why).
    bool ExpandOne(Outcome& out) {
        while (!open_.empty()) {
            const Entry top = open_.top();
            open_.pop();
            Node& node = nodes_[top.node];
            if (node.closed || node.g != top.g) continue;  // a stale entry
            if (proving_ && static_cast<int>(node.g) + node.h >= bound_) {
                // Plain A*: nothing left can beat the solution in hand.
                out.exhausted = true;
                return false;
            }
            if (nodes_.size() + 256 > maxNodes_) {
                out.nodeLimit = true;
                return false;
            }
            Expand(top.node);
            return true;
        }
        out.exhausted = true;
        return false;
    }

    bool HasGoal() const { return goal_ != kNoNode; }
    /// Length of the best solution found; meaningful when HasGoal().
    int GoalLength() const { return nodes_[goal_].g; }
    /// Canonical moves root to goal.
    std::vector<std::pair<uint8_t, uint8_t>> CanonicalPath() const {
        std::vector<std::pair<uint8_t, uint8_t>> path;
        for (uint32_t n = goal_; n != kNoNode && nodes_[n].parent != kNoNode; n = nodes_[n].parent)
            path.emplace_back(nodes_[n].from, nodes_[n].to);
        std::reverse(path.begin(), path.end());
        return path;
    }
    /// The fast search stops at the first goal it meets; the proving one once nothing open can
    /// do better.
    bool StopsAtFirstGoal() const { return !proving_; }

private:
    struct Node {
        uint32_t parent;
        uint16_t g;
        uint16_t h;
        uint8_t from, to;
        bool closed;
        bool solved;
    };
    struct Entry {
        uint32_t f;
        uint16_t h;
        uint16_t g;
        uint32_t node;
        bool operator<(const Entry& o) const {  // std::priority_queue pops the largest
            return f != o.f ? f > o.f : h > o.h;
        }
    };

    const uint64_t* State(uint32_t n) const { return words_.data() + n * sw_; }

    uint32_t AddNode(const uint64_t* state, uint64_t hash, uint32_t parent, int g, int from, int to,
                     int h) {
        const uint32_t n = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back({parent, static_cast<uint16_t>(g),
                          static_cast<uint16_t>(std::min(h, 0xffff)), static_cast<uint8_t>(from),
                          static_cast<uint8_t>(to), false, false});
        hashes_.push_back(hash);
        words_.insert(words_.end(), state, state + sw_);
        if ((nodes_.size() + 1) * 2 > table_.size()) Rehash();
        Insert(n);
        return n;
    }

    void Insert(uint32_t n) {
        const size_t mask = table_.size() - 1;
        size_t i = hashes_[n] & mask;
        while (table_[i]) i = (i + 1) & mask;
        table_[i] = n + 1;
    }

    void Rehash() {
        table_.assign(table_.size() * 2, 0);
        for (uint32_t n = 0; n < nodes_.size(); ++n) Insert(n);
    }

    uint32_t Find(const uint64_t* state, uint64_t hash) const {
        const size_t mask = table_.size() - 1;
        for (size_t i = hash & mask; table_[i]; i = (i + 1) & mask) {
            const uint32_t n = table_[i] - 1;
            if (hashes_[n] == hash && std::equal(state, state + sw_, State(n))) return n;
        }
        return kNoNode;
    }

    void Push(uint32_t n) {
        const Node& node = nodes_[n];
        open_.push(
            {static_cast<uint32_t>(node.g * kWeightScale + weight_ * node.h), node.h, node.g, n});
    }

    /// Whether finishing a container of dense type `type` keeps to the order at this board.
    bool OrderAllows(int type, int clearNow, const uint64_t* state, const int* sizes,
                     const char* clear) const {
        const int index = clearNow - startClear_;
        if (index < 0 || static_cast<size_t>(index) >= order_.size()) return true;
        const int wanted = order_[static_cast<size_t>(index)];
        if (wanted == type) return true;
        if (wanted <= 0) return true;  // a type not on the board cannot be served
        // Served later by nothing: no unfinished piece of the wanted type is left.
        const size_t k = static_cast<size_t>(pb_.Words());
        for (int c = 0; c < pb_.Containers(); ++c) {
            if (clear[c]) continue;
            for (int i = 0; i < sizes[c]; ++i)
                if (PackedBoard::At(state + c * k, i) == wanted) return false;
        }
        return true;
    }

    void Expand(uint32_t n) {
        const int containers = pb_.Containers();
        const int capacity = pb_.Capacity();
        const size_t k = static_cast<size_t>(pb_.Words());
        cur_.assign(State(n), State(n) + sw_);
        nodes_[n].closed = true;
        const int g = nodes_[n].g + 1;
        if (g >= 0xffff) return;  // no board of this game needs that many moves

        sizes_.resize(static_cast<size_t>(containers));
        clear_.resize(static_cast<size_t>(containers));
        same_.resize(static_cast<size_t>(containers));
        int clearNow = 0;
        for (int c = 0; c < containers; ++c) {
            const uint64_t* block = cur_.data() + c * k;
            sizes_[c] = pb_.Size(block);
            clear_[c] = pb_.IsClear(block, sizes_[c]);
            clearNow += clear_[c];
            // Containers with the same content sit side by side: one of them stands for all.
            same_[c] = c > 0 && pb_.Compare(block, block - k) == 0;
        }
        const bool ordered = !order_.empty();
        child_.resize(sw_);

        for (int from = 0; from < containers; ++from) {
            if (sizes_[from] == 0 || clear_[from] || same_[from]) continue;
            const uint8_t piece = PackedBoard::At(cur_.data() + from * k, sizes_[from] - 1);
            for (int to = 0; to < containers; ++to) {
                if (to == from || sizes_[to] >= capacity) continue;
                if (same_[to] && to - 1 != from) continue;
                const uint64_t* target = cur_.data() + to * k;
                if (ordered && sizes_[to] + 1 >= capacity) {
                    bool finishes = true;
                    for (int i = 0; i < sizes_[to] && finishes; ++i)
                        finishes = PackedBoard::At(target, i) == piece;
                    if (finishes &&
                        !OrderAllows(piece, clearNow, cur_.data(), sizes_.data(), clear_.data()))
                        continue;
                }
                std::copy(cur_.begin(), cur_.end(), child_.begin());
                PackedBoard::Set(child_.data() + from * k, sizes_[from] - 1, 0);
                PackedBoard::Set(child_.data() + to * k, sizes_[to], piece);
                pb_.Canonicalize(child_.data());
                const uint64_t hash = pb_.Hash(child_.data());
                const uint32_t seen = Find(child_.data(), hash);
                if (seen != kNoNode) {
                    Node& s = nodes_[seen];
                    if ((!s.closed || s.solved) && g < s.g) {
                        s.g = static_cast<uint16_t>(g);
                        s.parent = n;
                        s.from = static_cast<uint8_t>(from);
                        s.to = static_cast<uint8_t>(to);
                        if (!s.solved) {
                            Push(seen);
                        } else if (g < bound_) {  // a shorter way to a cleared board already seen
                            bound_ = g;
                            goal_ = seen;
                        }
                    }
                    continue;
                }
                const PackedBoard::Estimate e = pb_.Evaluate(child_.data());
                if (g + e.lowerBound >= bound_) continue;
                const uint32_t m = AddNode(child_.data(), hash, n, g, from, to, e.lowerBound);
                if (e.solved) {
                    // Goals are not expanded: nothing past a cleared board is shorter.
                    nodes_[m].closed = true;
                    nodes_[m].solved = true;
                    goal_ = m;
                    bound_ = g;
                    if (StopsAtFirstGoal()) {
                        while (!open_.empty()) open_.pop();
                        return;
                    }
                    continue;
                }
                Push(m);
            }
        }
    }

    const PackedBoard& pb_;
    const std::vector<int>& order_;
    const int startClear_;
    const bool proving_;
    const int weight_;
    int bound_;
    const size_t maxNodes_;
    const size_t sw_;
    std::vector<Node> nodes_;
    std::vector<uint64_t> hashes_;
    std::vector<uint64_t> words_;
    std::vector<uint32_t> table_;
    std::priority_queue<Entry> open_;
    uint32_t goal_ = kNoNode;
    std::vector<uint64_t> cur_, child_;
    std::vector<int> sizes_;
    std::vector<char> clear_, same_;
};

}  // namespace

struct Solver::Impl {
    BoardState board;  // the start board, lifted piece put back
    PackedBoard pb;
    SolveOptions options;
    std::vector<int> denseOrder;
    int startClear = 0;
    SolveResult result;
    std::unique_ptr<Search> search;
    bool optimalPhase = false;

    Impl(const BoardState& b, SolveOptions o)
        : board(PutBack(b)), pb(board), options(std::move(o)) {}

    static BoardState PutBack(BoardState b) {
        if (b.IsLifting()) b.Tap(b.LiftedFrom());  // a put-back, or home when the source is full
        return b;
    }

    double Now() const {
        if (options.clockMs) return options.clockMs();
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }

    void Begin() {
        for (int t : options.order) denseOrder.push_back(pb.DenseOf(t));
        const PackedBoard::Estimate e = pb.Evaluate(pb.Start().data());
        result.lowerBound = e.lowerBound;
        startClear = e.clear;
        if (e.solved) {
            Finish(SolveStatus::Solved, true);
            return;
        }
        if (pb.Capacity() <= 0 ||
            pb.CountsRuleOut()) {  // every container full, or counts that never fill
            Finish(SolveStatus::Unsolvable, false);
            return;
        }
        const int weight =
            std::max(kWeightScale, static_cast<int>(std::lround(options.weight * kWeightScale)));
        search = std::make_unique<Search>(pb, denseOrder, startClear, false, weight,
                                          std::numeric_limits<int>::max(), options.maxNodes);
    }

    void Finish(SolveStatus s, bool optimal) {
        result.status = s;
        result.optimal = optimal;
        search.reset();
    }

    void TakePath() {
        // Replay the canonical moves on the real board: canonical index i is the i-th
        // container in sorted order (containers of equal content are interchangeable).
        BoardState actual = board;
        std::vector<uint64_t> packed(static_cast<size_t>(pb.StateWords()));
        const size_t k = static_cast<size_t>(pb.Words());
        std::vector<int> perm(static_cast<size_t>(pb.Containers()));
        result.moves.clear();
        for (auto [cf, ct] : search->CanonicalPath()) {
            pb.Pack(actual.Stacks(), packed.data());
            std::iota(perm.begin(), perm.end(), 0);
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
                return pb.Compare(packed.data() + static_cast<size_t>(a) * k,
                                  packed.data() + static_cast<size_t>(b) * k) < 0;
            });
            const Move m{perm[cf], perm[ct]};
            actual.Apply(m);
            result.moves.push_back(m);
        }
    }

    /// The fast search ended (or the optimal search did).
    void EndOfSearch(const Search::Outcome& out) {
        if (search->HasGoal() &&
            (!optimalPhase || search->GoalLength() < static_cast<int>(result.moves.size())))
            TakePath();
        if (!optimalPhase) {
            if (!search->HasGoal()) {
                Finish(out.exhausted ? SolveStatus::Unsolvable : SolveStatus::OutOfBudget, false);
                return;
            }
            const bool meetsBound = static_cast<int>(result.moves.size()) == result.lowerBound;
            if (!options.optimal || meetsBound) {
                Finish(SolveStatus::Solved, meetsBound);
                return;
            }
            // Prove (or improve) the length with plain A* bounded by the solution in hand.
            optimalPhase = true;
            search =
                std::make_unique<Search>(pb, denseOrder, startClear, true, kWeightScale,
                                         static_cast<int>(result.moves.size()), options.maxNodes);
            return;
        }
        Finish(SolveStatus::Solved, out.exhausted);
    }

    SolveStatus Step(uint64_t expansions) {
        if (result.status != SolveStatus::Searching) return result.status;
        const double t0 = Now();
        uint64_t done = 0;
        while (result.status == SolveStatus::Searching && done < expansions) {
            Search::Outcome out;
            const bool budgetLeft =
                options.maxExpansions == 0 || result.expanded < options.maxExpansions;
            const bool timeLeft = options.budgetMs <= 0 || done % kClockEvery != 0 ||
                                  result.ms + (Now() - t0) < options.budgetMs;
            if (!budgetLeft || !timeLeft) {
                // A budget ended: whatever is in hand is the answer.
                EndOfSearch(out);
                if (result.status == SolveStatus::Searching) Finish(SolveStatus::Solved, false);
                break;
            }
            if (search->ExpandOne(out)) {
                ++result.expanded;
                ++done;
                if (search->StopsAtFirstGoal() && search->HasGoal()) EndOfSearch({true, false});
                continue;
            }
            if (out.nodeLimit && !search->HasGoal() && !optimalPhase) {
                Finish(SolveStatus::OutOfBudget, false);
                break;
            }
            EndOfSearch(out);
        }
        result.ms += Now() - t0;
        return result.status;
    }
};

Solver::Solver(const BoardState& board, SolveOptions options)
    : impl_(std::make_unique<Impl>(board, std::move(options))) {
    impl_->Begin();
}

Solver::~Solver() = default;

SolveStatus Solver::Step(uint64_t expansions) {
    return impl_->Step(expansions);
}
SolveStatus Solver::Status() const {
    return impl_->result.status;
}
const SolveResult& Solver::Result() const {
    return impl_->result;
}

SolveResult Solve(const BoardState& board, SolveOptions options) {
    Solver solver(board, std::move(options));
    while (!solver.Done()) solver.Step(std::numeric_limits<uint64_t>::max());
    return solver.Result();
}

}  // namespace Brisk::SortPuzzle
