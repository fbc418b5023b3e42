#include "puzzle/solver/Solver.h"

// Sections, each found by its first name: SolveStatusName | class Search (one best-first search:
// expanding, the canonical path, the order's pulls, children) | struct Solver::Impl (the phases
// of a solve: the first search, the refining weights, the proving search; the time budget) |
// Solver and Solve (the public calls)

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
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
constexpr int kOrderStep = 8;         // see Search::OrderPull

/// One best-first search over canonical boards. Only expanded boards (and cleared ones) are
/// stored; a generated child waits in the open list as its parent and move, and becomes a board
/// when it is taken out, so the many children never expanded cost no copy. Moves are kept in
/// the canonical container indices of the parent board; the caller maps them back.
class Search {
public:
    struct Outcome {
        bool exhausted = false;  ///< the open list ran empty (or nothing in it can do better)
        bool nodeLimit = false;  ///< no more room for boards
    };

    /// `proving`: plain A* that keeps going until nothing open can beat `bound` (the length of
    /// a solution in hand); otherwise the weighted search that stops at its first goal.
    Search(const PackedBoard& pb, const std::vector<int>& denseOrder, int startClear, bool proving,
           int weightScaled, int bound, size_t maxNodes, bool untilServed = false)
        : pb_(pb),
          order_(denseOrder),
          startClear_(startClear),
          proving_(proving),
          untilServed_(untilServed && !proving && !denseOrder.empty()),
          weight_(proving ? kWeightScale : weightScaled),
          bound_(bound),
          maxNodes_(maxNodes),
          sw_(static_cast<size_t>(pb.StateWords())),
          k_(static_cast<size_t>(pb.Words())) {
        std::vector<uint64_t> root = pb.Start();
        pb.Canonicalize(root.data());
        table_.assign(1024, 0);
        const PackedBoard::Estimate e = pb.Evaluate(root.data());
        const uint32_t n = Store(root.data(), pb.Hash(root.data()), kNoNode, 0, 0, 0, e.lowerBound);
        if (e.solved)
            MarkGoal(n);
        else
            open_.Push(Priority(0, e.lowerBound),
                       {n, 0, 0, 0, static_cast<uint16_t>(e.lowerBound), true});
    }

    /// Expands one board; false when there was none to expand (the outcome says why).
    bool ExpandOne(Outcome& out) {
        while (!open_.Empty()) {
            if (nodes_.size() + open_.Size() / 16 + 256 > maxNodes_) {
                out.nodeLimit = true;
                return false;
            }
            const Entry e = open_.Pop();
            if (proving_ && e.g + e.h >= bound_) {
                // Plain A*: nothing left can beat the solution in hand.
                out.exhausted = true;
                return false;
            }
            uint32_t n = e.parent;
            if (!e.isRoot) {
                // The same board may wait more than once (reached by several paths); the first
                // one out has the lowest g for its estimate and wins.
                if (!Materialize(e.parent, e.from, e.to)) continue;
                const uint64_t hash = pb_.Hash(child_.data());
                const uint32_t seen = Find(hash, [this] { return child_.data(); });
                if (seen != kNoNode) continue;
                n = Store(child_.data(), hash, e.parent, e.g, e.from, e.to, e.h);
            }
            Expand(n);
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
        bool solved;
    };
    /// A child waiting to be expanded: its parent (a stored board) and the move.
    struct Entry {
        uint32_t parent;
        uint8_t from, to;
        uint16_t g, h;
        bool isRoot;  // 12 bytes in all: the open list holds many
    };

    /// Open children by priority: one bucket per priority value (priorities are small whole
    /// numbers), last in first out within a bucket, which favours the deeper of equal boards.
    class OpenList {
    public:
        void Push(uint32_t priority, const Entry& e) {
            if (priority >= buckets_.size()) buckets_.resize(priority + 64);
            buckets_[priority].push_back(e);
            lowest_ = std::min<size_t>(lowest_, priority);
            ++size_;
        }
        bool Empty() const { return size_ == 0; }
        size_t Size() const { return size_; }
        Entry Pop() {
            while (buckets_[lowest_].empty()) ++lowest_;
            const Entry e = buckets_[lowest_].back();
            buckets_[lowest_].pop_back();
            --size_;
            return e;
        }
        void Clear() {
            buckets_.clear();
            lowest_ = 0;
            size_ = 0;
        }

    private:
        std::vector<std::vector<Entry>> buckets_;
        size_t lowest_ = 0;
        size_t size_ = 0;
    };

    uint32_t Priority(int g, int h) const {
        return static_cast<uint32_t>(g * kWeightScale + weight_ * h);
    }
    const uint64_t* State(uint32_t n) const { return words_.data() + n * sw_; }

    uint32_t Store(const uint64_t* state, uint64_t hash, uint32_t parent, int g, int from, int to,
                   int h) {
        const uint32_t n = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back({parent, static_cast<uint16_t>(g),
                          static_cast<uint16_t>(std::min(h, 0xffff)), static_cast<uint8_t>(from),
                          static_cast<uint8_t>(to), false});
        hashes_.push_back(hash);
        words_.insert(words_.end(), state, state + sw_);
        if ((nodes_.size() + 1) * 2 > table_.size()) Rehash();
        Insert(n);
        return n;
    }

    void MarkGoal(uint32_t n) {
        nodes_[n].solved = true;
        goal_ = n;
        bound_ = nodes_[n].g;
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

    /// The stored board equal to the one `state()` makes, or kNoNode; `state` is only asked for
    /// when a stored board has the same hash.
    template <class MakeState>
    uint32_t Find(uint64_t hash, MakeState&& state) {
        const size_t mask = table_.size() - 1;
        for (size_t i = hash & mask; table_[i]; i = (i + 1) & mask) {
            const uint32_t n = table_[i] - 1;
            if (hashes_[n] != hash) continue;
            const uint64_t* s = state();
            if (std::equal(s, s + sw_, State(n))) return n;
        }
        return kNoNode;
    }

    /// Whether finishing a container of dense type `type` keeps to the order at this board.
    bool OrderAllows(int type, int clearNow) const {
        const int index = clearNow - startClear_;
        if (index < 0 || static_cast<size_t>(index) >= order_.size()) return true;
        const int wanted = order_[static_cast<size_t>(index)];
        if (wanted == type) return true;
        if (wanted <= 0) return true;  // a type not on the board cannot be served
        // Served later by nothing: no unfinished piece of the wanted type is left.
        for (int c = 0; c < pb_.Containers(); ++c) {
            if (clear_[static_cast<size_t>(c)]) continue;
            for (int i = 0; i < summary_.size[static_cast<size_t>(c)]; ++i)
                if (PackedBoard::At(cur_.data() + static_cast<size_t>(c) * k_, i) == wanted)
                    return false;
        }
        return true;
    }

    /// Fast ordered search only, added to the bound when it ranks a child: the customers still
    /// waiting, and the moves at least until a container of the wanted type can be finished
    /// (its missing pieces plus what covers its run), so the search works towards the customer
    /// on show rather than building up types it may not finish yet. Not a lower bound: the
    /// proving search leaves it out.
    int OrderPull(int from, int to, uint8_t piece, int clearAfter) const {
        const int index = clearAfter - startClear_;
        if (index < 0 || static_cast<size_t>(index) >= order_.size()) return 0;
        const int wanted = order_[static_cast<size_t>(index)];
        // Each customer still waiting weighs more than any step towards the one on show, so a
        // finished order always ranks first.
        const int waiting = kOrderStep * (static_cast<int>(order_.size()) - index);
        if (wanted <= 0) return waiting;
        const PackedBoard::Summary& s = summary_;
        const int capacity = pb_.Capacity();
        int best = capacity;  // no container starts with the type: at least a full set to bring
        auto consider = [&](int size, int run, int bottom) {
            if (size > 0 && bottom == wanted)
                best = std::min(best, (capacity - run) + (size - run));
        };
        for (int c = s.head[static_cast<size_t>(wanted)]; c >= 0;
             c = s.next[static_cast<size_t>(c)])
            if (c != from && c != to)
                consider(s.size[static_cast<size_t>(c)], s.run[static_cast<size_t>(c)], wanted);
        const size_t f = static_cast<size_t>(from), t = static_cast<size_t>(to);
        consider(s.size[f] - 1, std::min(s.run[f], s.size[f] - 1), s.bottom[f]);
        const int sizeT = s.size[t], runT = s.run[t];
        const int bottomT = sizeT ? s.bottom[t] : piece;
        consider(sizeT + 1,
                 sizeT == 0                            ? 1
                 : (runT == sizeT && piece == bottomT) ? runT + 1
                                                       : runT,
                 bottomT);
        return std::max(best, 0) + waiting;
    }

    /// Until-served search only: the moves at least until the wanted type can be finished, on
    /// `state` with `clearNow` containers clear. For each container that could take the run:
    /// the pieces over its bottom run (or all of it when the run is not the wanted type) must
    /// go, the missing pieces must come, and every other container's pieces over its deepest
    /// piece of the type must move off first. Each customer after the wanted one adds a step.
    int ServePull(const uint64_t* state, int clearNow) const {
        const int index = clearNow - startClear_;
        if (index < 0 || static_cast<size_t>(index) >= order_.size()) return 0;
        const int wanted = order_[static_cast<size_t>(index)];
        const int later = kOrderStep * (static_cast<int>(order_.size()) - index - 1);
        if (wanted <= 0) return later;  // any finish serves a type not on the board
        const int containers = pb_.Containers(), capacity = pb_.Capacity();
        int coverAll = 0;
        cover_.assign(static_cast<size_t>(containers), 0);
        base_.assign(static_cast<size_t>(containers), 0);
        for (int c = 0; c < containers; ++c) {
            const uint64_t* block = state + static_cast<size_t>(c) * k_;
            const int size = pb_.Size(block);
            int run = 0;
            while (run < size && PackedBoard::At(block, run) == wanted) ++run;
            int deepest = -1;  // the lowest piece of the type over the bottom run
            for (int i = run; i < size && deepest < 0; ++i)
                if (PackedBoard::At(block, i) == wanted) deepest = i;
            int cover = 0;
            if (deepest >= 0)
                for (int i = deepest + 1; i < size; ++i)
                    cover += PackedBoard::At(block, i) != wanted;
            cover_[static_cast<size_t>(c)] = cover;
            coverAll += cover;
            // As the jar that takes the run: what is over its run leaves, what is missing comes.
            base_[static_cast<size_t>(c)] = (size - run) + (capacity - run);
        }
        int best = std::numeric_limits<int>::max();
        for (int c = 0; c < containers; ++c)
            best = std::min(
                best, base_[static_cast<size_t>(c)] + coverAll - cover_[static_cast<size_t>(c)]);
        return best + later;
    }

    /// Puts the child of stored board `parent` for move (`from`, `to`) into child_ (sorted).
    /// False when the move does not fit the board (never, for entries this search made).
    bool Materialize(uint32_t parent, int from, int to) {
        cur_.assign(State(parent), State(parent) + sw_);
        const uint64_t* source = cur_.data() + static_cast<size_t>(from) * k_;
        const uint64_t* target = cur_.data() + static_cast<size_t>(to) * k_;
        const int sizeFrom = pb_.Size(source), sizeTo = pb_.Size(target);
        if (sizeFrom == 0) return false;
        const uint8_t piece = PackedBoard::At(source, sizeFrom - 1);
        MakeBlocks(source, sizeFrom, target, sizeTo, piece);
        BuildChild(from, to);
        return true;
    }

    /// The two containers a move changes, as they are after it.
    void MakeBlocks(const uint64_t* source, int sizeFrom, const uint64_t* target, int sizeTo,
                    uint8_t piece) {
        fromBlock_.assign(source, source + k_);
        PackedBoard::Set(fromBlock_.data(), sizeFrom - 1, 0);
        toBlock_.assign(target, target + k_);
        PackedBoard::Set(toBlock_.data(), sizeTo, piece);
    }

    /// child_ = cur_ with containers `from` and `to` replaced by fromBlock_ and toBlock_, sorted.
    const uint64_t* BuildChild(int from, int to) {
        child_.resize(sw_);
        if (k_ == 1) {
            // The sorted parent without `from` and `to`, merged with their two new words in
            // one pass.
            uint64_t a = fromBlock_[0], b = toBlock_[0];
            if (b < a) std::swap(a, b);
            const uint64_t fresh[2] = {a, b};
            int next = 0;
            size_t out = 0;
            for (int c = 0; c < pb_.Containers(); ++c) {
                if (c == from || c == to) continue;
                const uint64_t v = cur_[static_cast<size_t>(c)];
                while (next < 2 && fresh[next] <= v) child_[out++] = fresh[next++];
                child_[out++] = v;
            }
            while (next < 2) child_[out++] = fresh[next++];
            return child_.data();
        }
        std::copy(cur_.begin(), cur_.end(), child_.begin());
        std::copy(fromBlock_.begin(), fromBlock_.end(),
                  child_.begin() + static_cast<std::ptrdiff_t>(from * k_));
        std::copy(toBlock_.begin(), toBlock_.end(),
                  child_.begin() + static_cast<std::ptrdiff_t>(to * k_));
        pb_.Canonicalize(child_.data());
        return child_.data();
    }

    void Expand(uint32_t n) {
        const int containers = pb_.Containers();
        const int capacity = pb_.Capacity();
        cur_.assign(State(n), State(n) + sw_);
        const uint64_t parentHash = hashes_[n];
        const int g = nodes_[n].g + 1;
        if (g >= 0xffff) return;  // no board of this game needs that many moves

        pb_.Summarize(cur_.data(), summary_);
        const std::vector<int>& sizes = summary_.size;
        clear_.resize(static_cast<size_t>(containers));
        same_.resize(static_cast<size_t>(containers));
        blockHash_.resize(static_cast<size_t>(containers));
        for (int c = 0; c < containers; ++c) {
            const uint64_t* block = cur_.data() + static_cast<size_t>(c) * k_;
            clear_[static_cast<size_t>(c)] = pb_.IsClear(block, sizes[static_cast<size_t>(c)]);
            // Containers with the same content sit side by side: one of them stands for all.
            same_[static_cast<size_t>(c)] = c > 0 && pb_.Compare(block, block - k_) == 0;
            blockHash_[static_cast<size_t>(c)] = pb_.BlockHash(block);
        }
        const bool ordered = !order_.empty();

        for (int from = 0; from < containers; ++from) {
            const size_t f = static_cast<size_t>(from);
            if (sizes[f] == 0 || clear_[f] || same_[f]) continue;
            const uint64_t* source = cur_.data() + f * k_;
            const uint8_t piece = PackedBoard::At(source, sizes[f] - 1);
            for (int to = 0; to < containers; ++to) {
                const size_t t = static_cast<size_t>(to);
                if (to == from || sizes[t] >= capacity) continue;
                if (same_[t] && to - 1 != from) continue;
                const uint64_t* target = cur_.data() + t * k_;
                if (ordered && sizes[t] + 1 >= capacity) {
                    bool finishes = true;
                    for (int i = 0; i < sizes[t] && finishes; ++i)
                        finishes = PackedBoard::At(target, i) == piece;
                    if (finishes && !OrderAllows(piece, summary_.clear)) continue;
                }
                MakeBlocks(source, sizes[f], target, sizes[t], piece);
                const uint64_t hash = parentHash - blockHash_[f] - blockHash_[t] +
                                      pb_.BlockHash(fromBlock_.data()) +
                                      pb_.BlockHash(toBlock_.data());
                const uint64_t* child = nullptr;
                const uint32_t seen =
                    Find(hash, [&] { return child ? child : (child = BuildChild(from, to)); });
                if (seen != kNoNode) {
                    // Expanded already (never reopened: the bound is consistent), or a cleared
                    // board now reached in fewer moves.
                    Node& s = nodes_[seen];
                    if (s.solved && g < s.g) {
                        s.g = static_cast<uint16_t>(g);
                        s.parent = n;
                        s.from = static_cast<uint8_t>(from);
                        s.to = static_cast<uint8_t>(to);
                        if (g < bound_) MarkGoal(seen);
                    }
                    continue;
                }
                const PackedBoard::Estimate e = pb_.EstimateChild(summary_, from, to, piece);
                if (g + e.lowerBound >= bound_) continue;
                const bool served =
                    untilServed_ && e.clear - startClear_ >= static_cast<int>(order_.size());
                if (e.solved || served) {
                    // Cleared boards are stored at once and never expanded: nothing past one
                    // is shorter.
                    if (!child) child = BuildChild(from, to);
                    MarkGoal(Store(child, hash, n, g, from, to, 0));
                    if (StopsAtFirstGoal()) {
                        open_.Clear();
                        return;
                    }
                    continue;
                }
                assert(e.lowerBound ==
                       pb_.Evaluate(child ? child : BuildChild(from, to)).lowerBound);
                // Until the order is served the way to the wanted type counts twice: the
                // board's bound alone leaves long plateaus, the way alone longer ones.
                int h = e.lowerBound;
                if (untilServed_) {
                    if (!child) child = BuildChild(from, to);
                    h = e.lowerBound + 2 * ServePull(child, e.clear);
                } else if (ordered && !proving_) {
                    h += OrderPull(from, to, piece, e.clear);
                }
                open_.Push(Priority(g, h),
                           {n, static_cast<uint8_t>(from), static_cast<uint8_t>(to),
                            static_cast<uint16_t>(g),
                            static_cast<uint16_t>(std::min(e.lowerBound, 0xffff)), false});
            }
        }
    }

    const PackedBoard& pb_;
    const std::vector<int>& order_;
    const int startClear_;
    const bool proving_;
    const bool untilServed_;  ///< the goal is the order served, not a clear board
    const int weight_;
    int bound_;
    const size_t maxNodes_;
    const size_t sw_;
    const size_t k_;
    std::vector<Node> nodes_;
    std::vector<uint64_t> hashes_;
    std::vector<uint64_t> words_;
    std::vector<uint32_t> table_;
    OpenList open_;
    uint32_t goal_ = kNoNode;
    std::vector<uint64_t> cur_, child_, fromBlock_, toBlock_, blockHash_;
    PackedBoard::Summary summary_;
    std::vector<char> clear_, same_;
    mutable std::vector<int> cover_, base_;  // ServePull's scratch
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
    int phase_ = 0;  ///< 0: the first search; then the refining weights; last: proving
    bool haveSolution_ = false;

    Impl(const BoardState& b, SolveOptions o)
        : board(PutBack(b)), pb(board), options(std::move(o)) {
        if (options.order.empty()) options.untilOrderServed = false;
        if (options.untilOrderServed) options.optimal = false;
    }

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
        search = std::make_unique<Search>(pb, denseOrder, startClear, false, Scaled(options.weight),
                                          std::numeric_limits<int>::max(), options.maxNodes,
                                          options.untilOrderServed);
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

    /// The weights of the optimal mode's searches after the first, each bounded by the best
    /// solution so far (they shorten it quickly on boards too big to prove), before the
    /// proving search (weight 1).
    static constexpr double kRefineWeights[] = {2.0, 1.5, 1.25};

    void StartPhase(int phase) {
        phase_ = phase;
        const int bound = static_cast<int>(result.moves.size());
        const bool proving = phase_ > static_cast<int>(std::size(kRefineWeights));
        const int weight = proving ? kWeightScale : Scaled(kRefineWeights[phase_ - 1]);
        search = std::make_unique<Search>(pb, denseOrder, startClear, proving, weight, bound,
                                          options.maxNodes);
    }

    static int Scaled(double weight) {
        return std::max(kWeightScale, static_cast<int>(std::lround(weight * kWeightScale)));
    }

    /// One search ended: by a goal, an empty open list or the node limit.
    void EndOfSearch(const Search::Outcome& out) {
        const bool proving = phase_ > static_cast<int>(std::size(kRefineWeights));
        if (search->HasGoal() &&
            (!haveSolution_ || search->GoalLength() < static_cast<int>(result.moves.size()))) {
            TakePath();
            haveSolution_ = true;
        }
        if (!haveSolution_) {  // only the first search runs without a solution in hand
            Finish(out.exhausted ? SolveStatus::Unsolvable : SolveStatus::OutOfBudget, false);
            return;
        }
        // The board's bound says nothing of a way that ends where the order is served.
        const bool meetsBound =
            !options.untilOrderServed && static_cast<int>(result.moves.size()) == result.lowerBound;
        if (meetsBound || !options.optimal) {
            Finish(SolveStatus::Solved, meetsBound);
            return;
        }
        if (proving) {
            Finish(SolveStatus::Solved, out.exhausted);
            return;
        }
        // Skip the refining weights that are not below the first search's.
        int next = phase_ + 1;
        while (next <= static_cast<int>(std::size(kRefineWeights)) &&
               Scaled(kRefineWeights[next - 1]) >= Scaled(options.weight))
            ++next;
        StartPhase(next);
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
