// Tween library against tweeny, side by side: advancing 10,000 running position tweens and
// making one, with every heap allocation counted by a global operator new.
// Run with the release preset: build/release/bench/bench_tween_bench

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenRunner.h"

using namespace eng;

namespace {
// Item counts behind the per-item figures: the update benchmarks advance kRunning tweens or nodes
// per iteration, the creation benchmarks make kBatch tweens or sequences per iteration.
constexpr int kRunning = 10000;
constexpr int kBatch = 1000;

// The vector holds plain pointers and owns nothing, so each benchmark declares its World first and
// keeps it alive for as long as the nodes are used.
std::vector<SceneNode*> MakeNodes(World& w, int n) {
    std::vector<SceneNode*> nodes;
    nodes.reserve(n);
    for (int i = 0; i < n; ++i) nodes.push_back(w.CreateNode("n"));
    return nodes;
}

// Takes the count noted before the timed loop and the total items over all iterations, not per
// iteration. With 100 iterations of 1,000 tweens and 50,000 new allocations it reports 50,000 /
// 100,000 = 0.5 per item. The same total gives the items per second.
void ReportAllocations(benchmark::State& state, long long before, double items) {
    state.counters["allocs_per_item"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) / items;
    state.SetItemsProcessed(static_cast<int64_t>(items));
}

void BM_Update_Ours(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kRunning);
    TweenRunner& runner = world.Service<TweenRunner>();
    // A duration of 1e6 against steps of 1e-4 would need 1e10 advances to end, so the tweens keep
    // running however many iterations the library picks.
    for (int i = 0; i < kRunning; ++i) runner.Move(nodes[i], Vec3(float(i), 1, 2), 1e6f);
    runner.Advance(UpdateMode::Normal, 0, 0);  // starts them all
    // Noted after the zero-length advance, so what making and starting the tweens allocates stays
    // out of the figure.
    long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) runner.Advance(UpdateMode::Normal, 1e-4f, 1e-4f);
    benchmark::DoNotOptimize(nodes.back()->LocalPosition());
    ReportAllocations(state, before, double(state.iterations()) * kRunning);
}
BENCHMARK(BM_Update_Ours);

// Same node count and targets as BM_Update_Ours. With a duration of 1,000,000,000 and steps of 1,
// these tweens do not reach their end during the run either.
void BM_Update_Tweeny(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kRunning);
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(kRunning);
    for (int i = 0; i < kRunning; ++i)
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                             .to(float(i), 1.0f, 2.0f)
                             .during(1000000000u)
                             .via(tweeny::easing::quadraticOut));
    long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state)
        for (int i = 0; i < kRunning; ++i) {
            // The unsigned literal matters: it steps by duration units, while a float argument
            // would step by a fraction of the whole tween.
            const auto& v = tweens[i].step(1u);
            // tweeny only returns the values, so the loop writes them to the node itself to do the
            // same job as the runner.
            nodes[i]->SetPosition(Vec3(v[0], v[1], v[2]));
        }
    benchmark::DoNotOptimize(nodes.back()->LocalPosition());
    ReportAllocations(state, before, double(state.iterations()) * kRunning);
}
BENCHMARK(BM_Update_Tweeny);

// What both sides pay for: writing 10,000 node positions, no tween at all.
void BM_Update_NodeWriteOnly(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kRunning);
    float x = 0;
    for (auto _ : state) {
        // x grows between passes, so a pass writes a new position instead of repeating the last
        // one.
        x += 1e-4f;
        for (int i = 0; i < kRunning; ++i) nodes[i]->SetPosition(Vec3(x, 1, 2));
    }
    benchmark::DoNotOptimize(nodes.back()->LocalPosition());
    state.SetItemsProcessed(state.iterations() * kRunning);
}
BENCHMARK(BM_Update_NodeWriteOnly);

// tweeny's step alone, its values left in the tween.
void BM_Update_TweenyStepOnly(benchmark::State& state) {
    // No World or nodes here: set beside BM_Update_Tweeny, the difference is roughly the cost of
    // writing the nodes.
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(kRunning);
    for (int i = 0; i < kRunning; ++i)
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                             .to(float(i), 1.0f, 2.0f)
                             .during(1000000000u)
                             .via(tweeny::easing::quadraticOut));
    for (auto _ : state)
        for (int i = 0; i < kRunning; ++i) benchmark::DoNotOptimize(tweens[i].step(1u));
    state.SetItemsProcessed(state.iterations() * kRunning);
}
BENCHMARK(BM_Update_TweenyStepOnly);

// Making a position tween; the batch is then killed and swept (counted in the time).
void BM_Create_Ours(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kBatch);
    TweenRunner& runner = world.Service<TweenRunner>();
    for (int i = 0; i < kBatch; ++i) runner.Move(nodes[i], Vec3(1, 2, 3), 1.0f);  // warm the pools
    runner.KillAll();
    runner.Advance(UpdateMode::Normal, 0, 0);
    // One whole batch has been made, killed and swept by now, so the first growth of the pools is
    // not charged to the timed iterations.
    long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            TweenHandle t = runner.Move(nodes[i], Vec3(1, 2, 3), 1.0f);
            benchmark::DoNotOptimize(t);
        }
        // Kill first, then the zero-length advance that sweeps. Without both, each iteration would
        // leave 1,000 more tweens behind and later iterations would measure a growing runner.
        runner.KillAll();
        runner.Advance(UpdateMode::Normal, 0, 0);
    }
    ReportAllocations(state, before, double(state.iterations()) * kBatch);
}
BENCHMARK(BM_Create_Ours);

void BM_Create_Tweeny(benchmark::State& state) {
    // No warm-up is needed: each tween is a local that is destroyed at the end of its pass, so its
    // destruction is part of the time as well.
    long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            auto t = tweeny::from(0.0f, 0.0f, 0.0f)
                         .to(1.0f, 2.0f, 3.0f)
                         .during(1000u)
                         .via(tweeny::easing::quadraticOut);
            benchmark::DoNotOptimize(t);
        }
    ReportAllocations(state, before, double(state.iterations()) * kBatch);
}
BENCHMARK(BM_Create_Tweeny);

// Making a tween with a completion callback, then Complete() (which runs it) or Kill().
void BM_CreateCompleteKill_Ours(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kBatch);
    TweenRunner& runner = world.Service<TweenRunner>();
    int calls = 0;
    // One round makes kBatch tweens and ends them by index: the 500 odd ones are completed, the
    // 500 even ones killed. The closing advance lets the runner sweep them before the next round.
    auto round = [&] {
        for (int i = 0; i < kBatch; ++i) {
            TweenHandle t =
                runner.Move(nodes[i], Vec3(1, 2, 3), 1.0f).OnComplete([&calls] { ++calls; });
            if (i & 1)
                t.Complete();
            else
                t.Kill();
        }
        runner.Advance(UpdateMode::Normal, 0, 0);
    };
    // An untimed round first, so that storage the runner keeps for reuse is already there when the
    // count is noted.
    round();
    long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) round();
    benchmark::DoNotOptimize(calls);
    ReportAllocations(state, before, double(state.iterations()) * kBatch);
}
BENCHMARK(BM_CreateCompleteKill_Ours);

// A piece drop as the game builds it: a sequence of two moves and a completion callback.
void BM_DropSequence_Ours(benchmark::State& state) {
    World world;
    auto nodes = MakeNodes(world, kBatch);
    TweenRunner& runner = world.Service<TweenRunner>();
    int landed = 0;
    auto round = [&] {
        // An item here is a whole sequence, so allocs_per_item covers two moves, the sequence that
        // joins them and its callback together.
        for (int i = 0; i < kBatch; ++i) {
            TweenSequence s = runner.Sequence();
            s.Append(runner.Move(nodes[i], Vec3(3, 1, 0), 1.5f).SetEase(Ease::Linear))
                .Append(runner.Move(nodes[i], Vec3(3, 0, 0), 0.5f).SetEase(Ease::OutBounce))
                .OnComplete([&landed] { ++landed; });
            // Completed at once instead of played through its 1.5 + 0.5 = 2.0 of duration, so the
            // time measured is building and finishing, not stepping.
            s.Complete();
        }
        runner.Advance(UpdateMode::Normal, 0, 0);
    };
    round();
    long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) round();
    benchmark::DoNotOptimize(landed);
    ReportAllocations(state, before, double(state.iterations()) * kBatch);
}
BENCHMARK(BM_DropSequence_Ours);

}  // namespace

BENCHMARK_MAIN();
