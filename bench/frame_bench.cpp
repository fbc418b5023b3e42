// One whole frame of the puzzle's worst case through World::Tick: 2,000 nodes, 500 running
// position tweens, 200 tasks waiting a frame, 1,000 publications to 10 subscribers each.
// Goal: under 0.2 ms and no heap allocation per frame (counted with a counting operator new).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenRunner.h"

namespace {
int g_sink = 0;
}  // namespace

using namespace eng;

namespace {

struct Publisher : Component {
    EventStream<int>* stream = nullptr;
    void Update() override {
        for (int i = 0; i < 1000; ++i) stream->Publish(i);
    }
};

AsyncTask EveryFrame(const bool& run) {
    while (run) co_await NextFrame();
}

void BM_WorstCaseFrame(benchmark::State& state) {
    World world;
    TweenRunner& tweens = world.Service<TweenRunner>();
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < 2000; ++i) nodes.push_back(world.CreateNode("n"));
    // Long tweens so all 500 are running in every measured frame.
    for (int i = 0; i < 500; ++i)
        tweens.Move(nodes[static_cast<size_t>(i)], {float(i), 1, 2}, 1e6f);
    EventStream<int> stream;
    auto* pub = world.CreateNode("publisher")->AddComponent<Publisher>();
    pub->stream = &stream;
    for (int i = 0; i < 10; ++i) stream.Subscribe(*pub, [](const int& v) { g_sink += v; });
    bool run = true;
    for (int i = 0; i < 200; ++i) EveryFrame(run).Forget();
    for (int i = 0; i < 3; ++i) world.Tick(1.0 / 60);  // warm the pools

    size_t before = bench::AllocationCount();
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    run = false;
    world.Tick(1.0 / 60);
    benchmark::DoNotOptimize(g_sink);
}

}  // namespace

BENCHMARK(BM_WorstCaseFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
