// Speed and allocations of the event streams and async tasks, side by side with their peers:
// a plain vector of std::function and Boost.Signals2 for publishing, the global allocator
// for nested awaits. Every benchmark reports allocations per iteration (counting operator new).

#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Shared by the subscribers: adding to it gives each callback a visible effect, so the compiler
// cannot drop the calls being measured.
int g_sink = 0;

// `before` has to be read after the setup and right before the timed loop, or the setup's
// allocations are counted too. kAvgIterations divides the difference by the iteration count: 3,000
// allocations over 1,000 iterations show as 3.
void ReportAllocs(benchmark::State& state, size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// --- publishing ------------------------------------------------------------------------------

void BM_Publish_EventStream(benchmark::State& state) {
    EventStream<int> s;
    // The benchmark's argument is the number of subscribers, so one Publish makes 1, 10 or 100
    // calls.
    for (int i = 0; i < state.range(0); ++i) s.Subscribe([](const int& v) { g_sink += v; });
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        s.Publish(1);
        benchmark::DoNotOptimize(g_sink);
    }
    ReportAllocs(state, before);
}

// The baseline: a bare loop over the callables, with no subscription handles and no support for
// removal during the loop.
void BM_Publish_VectorOfFunction(benchmark::State& state) {
    std::vector<std::function<void(const int&)>> v;
    for (int i = 0; i < state.range(0); ++i) v.emplace_back([](const int& x) { g_sink += x; });
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (auto& f : v) f(1);
        benchmark::DoNotOptimize(g_sink);
    }
    ReportAllocs(state, before);
}

void BM_Publish_BoostSignals2(benchmark::State& state) {
    boost::signals2::signal<void(int)> sig;
    // The slot takes its int by value, as the signal's signature does; the work per call is the
    // same addition as in the other publishing benchmarks.
    for (int i = 0; i < state.range(0); ++i) sig.connect([](int x) { g_sink += x; });
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        sig(1);
        benchmark::DoNotOptimize(g_sink);
    }
    ReportAllocs(state, before);
}

// Components bound to the subscriptions: the lifetime check runs on every call.
void BM_Publish_EventStreamBound(benchmark::State& state) {
    World world;
    EventStream<int> s;
    SceneNode* node = world.CreateNode("owner");
    auto* owner = node->AddComponent<Component>();
    // All subscriptions share one owner, which stays alive throughout, so the check passes each
    // time and no subscription is dropped during the run.
    for (int i = 0; i < state.range(0); ++i) s.Subscribe(*owner, [](const int& v) { g_sink += v; });
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        s.Publish(1);
        benchmark::DoNotOptimize(g_sink);
    }
    ReportAllocs(state, before);
}

// One subscriber disposes itself during each publication; it is subscribed again outside the
// measured publication. "publish_allocs" counts allocations inside Publish only.
void BM_Publish_EventStreamSelfDispose(benchmark::State& state) {
    EventStream<int> s;
    // One fewer than the argument, because the self-disposing subscriber makes up the number: 10
    // means 9 lasting ones plus 1. With 1, this loop adds none.
    for (int i = 0; i < state.range(0) - 1; ++i) s.Subscribe([](const int& v) { g_sink += v; });
    // Lives outside the loop because the callback captures it by reference and disposes it during
    // Publish; the handle must already be assigned when that happens.
    Subscription self;
    size_t inPublish = 0;
    for (auto _ : state) {
        self = s.Subscribe([&self](const int& v) {
            g_sink += v;
            self.Dispose();
        });
        size_t before = bench::AllocationCount();
        s.Publish(1);
        inPublish += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(g_sink);
    }
    // Only the allocation count is limited to Publish. The timer is not paused, so the reported
    // time also includes subscribing again.
    state.counters["publish_allocs"] =
        benchmark::Counter(static_cast<double>(inPublish), benchmark::Counter::kAvgIterations);
}

// --- tasks -----------------------------------------------------------------------------------

AsyncTask Looper(const bool& run) {
    while (run) co_await Delay(0);
}

// Cost per resume: N tasks each waiting Delay(0), one pass resumes every one of them.
void BM_TaskResume(benchmark::State& state) {
    World world;
    bool run = true;
    const int n = static_cast<int>(state.range(0));
    // The coroutine keeps a reference to `run`, not a copy, so the flag must stay alive for as
    // long as the tasks can be resumed.
    for (int i = 0; i < n; ++i) Looper(run).Forget();
    TaskScheduler& sched = world.Service<TaskScheduler>();
    // An unmeasured first pass, so that whatever the scheduler allocates on its first round stays
    // out of the count.
    sched.RunPass();
    size_t before = bench::AllocationCount();
    for (auto _ : state) sched.RunPass();
    ReportAllocs(state, before);
    state.SetItemsProcessed(state.iterations() * n);
    // An inverted rate is elapsed seconds divided by the count: 1,000 passes over 200 tasks in
    // 0.01 s give 5e-8 s, which is 50 ns per resume.
    state.counters["ns/resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    run = false;
}

// Resume through the whole frame loop: N tasks awaiting NextFrame, one Tick per iteration.
void BM_TaskResumeNextFrameTick(benchmark::State& state) {
    World world;
    bool run = true;
    const int n = static_cast<int>(state.range(0));
    // The flag is a parameter rather than a capture: parameters are kept in the coroutine frame,
    // while captures stay in the lambda object.
    auto looper = [](const bool& r) -> AsyncTask {
        while (r) co_await NextFrame();
    };
    for (int i = 0; i < n; ++i) looper(run).Forget();
    world.Tick(1.0f / 60);
    size_t before = bench::AllocationCount();
    for (auto _ : state) world.Tick(1.0f / 60);
    ReportAllocs(state, before);
    // The whole Tick is divided by the number of tasks, so this figure also carries a share of the
    // frame's other work, unlike the scheduler-only benchmark above.
    state.counters["ns/resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    run = false;
}

// F selects how coroutine frames are allocated, so the same call tree can be timed with pooled
// frames and with the global allocator.
template <class F>
BasicTask<int, F> Leaf(int v) {
    co_return v + 1;
}
// Adds 3 by awaiting three leaves in turn, each needing the previous result: 0 becomes 1, 2, then
// 3.
template <class F>
BasicTask<int, F> Middle(int v) {
    int a = co_await Leaf<F>(v);
    int b = co_await Leaf<F>(a);
    co_return co_await Leaf<F>(b);
}
// Two middles in sequence add 6 in all, so Outer(0) yields 6.
template <class F>
BasicTask<int, F> Outer(int v) {
    int a = co_await Middle<F>(v);
    co_return co_await Middle<F>(a);
}

// Nine nested coroutine calls and awaits per iteration (1 + 2 middles + 6 leaves).
template <class F>
void BM_NestedAwait(benchmark::State& state) {
    // There is no warm-up here: what the first iteration allocates is counted and thins out in the
    // average.
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto t = Outer<F>(0);
        benchmark::DoNotOptimize(t.GetResult());
    }
    ReportAllocs(state, before);
}

// The leaves contain no await and finish without suspending, so no World or scheduler pass is
// needed; this measures the cost of building and completing the set.
void BM_WhenAllPooled(benchmark::State& state) {
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto t = WhenAll(Leaf<PooledFrames>(1), Leaf<PooledFrames>(2), Leaf<PooledFrames>(3));
        benchmark::DoNotOptimize(t.IsDone());
    }
    ReportAllocs(state, before);
}

// WhenAll over suspended tasks: three tasks wait Delay(0), one pass resumes them and the set.
void BM_WhenAllSuspendedPooled(benchmark::State& state) {
    World world;
    TaskScheduler& sched = world.Service<TaskScheduler>();
    auto waitOnce = []() -> AsyncTask { co_await Delay(0); };
    {
        // A first round before the count starts; the block destroys the set so that its frames are
        // released before the measured loop.
        auto warm = WhenAll(waitOnce(), waitOnce(), waitOnce());
        sched.RunPass();
    }
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto t = WhenAll(waitOnce(), waitOnce(), waitOnce());
        // Each iteration must run its own pass, since the three tasks wait in the scheduler until
        // one resumes them.
        sched.RunPass();
        benchmark::DoNotOptimize(t.IsDone());
    }
    ReportAllocs(state, before);
}

// --- a frame of the puzzle's worst case, without tweens ---------------------------------------
// 2,000 nodes, 200 tasks waiting a frame, 1,000 publications to 10 subscribers each.
struct Publisher : Component {
    // Not owned, and Update uses it without a null check, so it must be set before the first Tick.
    EventStream<int>* stream = nullptr;
    void Update() override {
        // With 10 subscribers, this makes 10,000 callback calls per frame.
        for (int i = 0; i < 1000; ++i) stream->Publish(i);
    }
};

void BM_WorstCaseFrameWithoutTweens(benchmark::State& state) {
    World world;
    for (int i = 0; i < 2000; ++i) world.CreateNode("n");
    EventStream<int> stream;
    SceneNode* holder = world.CreateNode("publisher");
    auto* pub = holder->AddComponent<Publisher>();
    pub->stream = &stream;
    for (int i = 0; i < 10; ++i) stream.Subscribe(*pub, [](const int& v) { g_sink += v; });
    bool run = true;
    auto looper = [](const bool& r) -> AsyncTask {
        while (r) co_await NextFrame();
    };
    for (int i = 0; i < 200; ++i) looper(run).Forget();
    // Two unmeasured frames let the tasks suspend and resume once before allocations are counted.
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    size_t before = bench::AllocationCount();
    for (auto _ : state) world.Tick(1.0f / 60);
    ReportAllocs(state, before);
    run = false;
}

}  // namespace

// The publishing benchmarks use the same three subscriber counts, so their rows can be compared
// directly.
BENCHMARK(BM_Publish_EventStream)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Publish_VectorOfFunction)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Publish_BoostSignals2)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Publish_EventStreamBound)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Publish_EventStreamSelfDispose)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_TaskResume)->Arg(200)->Arg(1000);
BENCHMARK(BM_TaskResumeNextFrameTick)->Arg(200);
// Explicit names replace the template spelling, so the two allocation policies appear as a
// readable pair in the results.
BENCHMARK(BM_NestedAwait<PooledFrames>)->Name("BM_NestedAwait/pooled");
BENCHMARK(BM_NestedAwait<HeapFrames>)->Name("BM_NestedAwait/global_allocator");
BENCHMARK(BM_WhenAllPooled);
BENCHMARK(BM_WhenAllSuspendedPooled);
BENCHMARK(BM_WorstCaseFrameWithoutTweens);

BENCHMARK_MAIN();
