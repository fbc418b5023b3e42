/*
 * Checks coroutine tasks: when they start, in which frame they resume, and how results, failures
 * and cancellation travel. A task runs at once to its first suspension; delays and frame waits are
 * then resumed by the driver, in a continuation pass that comes after the per-frame streams.
 * Nested tasks hand their value or exception to whoever awaits them, and a failure nobody reads
 * goes to the error hook instead. Most tests use frames of 0.1 s, so at normal speed a delay of
 * 250 ms ends in the third frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/FrameStreams.h"

using namespace eng;

namespace {

// 0.1 s frames: frame k starts at k * 0.1 s of real time.
struct TaskTest : ::testing::Test {
    World world;
    headless::HeadlessDriver driver{world, 10.0};
    TaskErrorCapture errors;
    int64_t Frame() const { return world.GetTime().frameCount; }
};

// The coroutine keeps log as a reference across the suspension, so the vector has to outlive the
// task; name is copied into the coroutine frame.
AsyncTask Record(std::vector<std::string>& log, SchedulerWait wait, std::string name) {
    log.push_back(name + ":start");
    co_await wait;
    log.push_back(name + ":end@" + std::to_string(World::Current().GetTime().frameCount));
}

// Counts live instances: shows that a destroyed coroutine frame released its locals.
struct Probe {
    static inline int live = 0;
    Probe() { ++live; }
    // Declaring this suppresses the implicit move constructor, so moves into a coroutine frame are
    // counted here too and the destructor's decrements balance.
    Probe(const Probe&) { ++live; }
    ~Probe() { --live; }
};

}  // namespace

TEST_F(TaskTest, StartsEagerlyUpToTheFirstSuspension) {
    std::vector<std::string> log;
    AsyncTask t = Record(log, NextFrame(), "t");
    EXPECT_EQ(log, (std::vector<std::string>{"t:start"}));
    EXPECT_FALSE(t.IsDone());
    driver.Step();
    EXPECT_TRUE(t.IsSucceeded());

    auto immediate = []() -> Task<int> { co_return 5; };
    Task<int> done = immediate();
    ASSERT_TRUE(done.IsDone());
    EXPECT_EQ(done.GetResult(), 5);
}

struct DelayCase {
    float timeScale;
    bool realtime;
    int64_t ms;
    int64_t frame;  // the frame whose continuation pass resumes the task
};

class DelayTiming : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

// At half speed each 0.1 s frame adds 0.05 s of game time, so 1000 ms takes 20 frames, or 10 when
// measured in real time. Zero and negative delays still wait for the first pass.
TEST_P(DelayTiming, ResumesOnFirstFrameAtOrAfterTheDelay) {
    const DelayCase c = GetParam();
    world.SetTimeScale(c.timeScale);
    std::vector<std::string> log;
    AsyncTask t = Record(log, c.realtime ? DelayRealtime(c.ms) : Delay(c.ms), "d");
    driver.Run(static_cast<int>(c.frame - 1));
    EXPECT_FALSE(t.IsDone()) << "resumed early";
    driver.Step();
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(log.back(), "d:end@" + std::to_string(c.frame));
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayTiming,
                         ::testing::Values(DelayCase{1.0f, false, 1000, 10},
                                           DelayCase{0.5f, false, 1000, 20},  // doubled
                                           DelayCase{0.5f, true, 1000, 10},   // unaffected
                                           DelayCase{1.0f, false, 250, 3},    // 0.3 s >= 0.25 s
                                           DelayCase{1.0f, false, 0, 1},
                                           DelayCase{1.0f, false, -5, 1}));

TEST_F(TaskTest, TimeScaleZeroHoldsAScaledDelay) {
    world.SetTimeScale(0.0f);
    std::vector<std::string> log;
    AsyncTask t = Record(log, Delay(100), "d");
    driver.Run(30);
    EXPECT_FALSE(t.IsDone());
    world.SetTimeScale(1.0f);
    // The 30 frames at scale 0 added no game time, and this one adds the whole 100 ms.
    driver.Run(1);
    EXPECT_TRUE(t.IsDone());
}

TEST_F(TaskTest, ZeroDelayInUpdateResumesThisFrameButInThePassTheNext) {
    struct Starter : Component {
        std::vector<std::string>* log;
        AsyncTask task;
        void Update() override {
            if (!task.Valid()) task = Run(*log);
        }
        static AsyncTask Run(std::vector<std::string>& log) {
            co_await Delay(0);  // awaited in Update: this frame's pass
            log.push_back("first@" + std::to_string(World::Current().GetTime().frameCount));
            co_await Delay(0);  // awaited inside the pass: next frame
            log.push_back("second@" + std::to_string(World::Current().GetTime().frameCount));
            co_await NextFrame();
            log.push_back("third@" + std::to_string(World::Current().GetTime().frameCount));
        }
    };
    std::vector<std::string> log;
    // log is set before the first frame runs, because Update dereferences it.
    world.CreateNode("s")->AddComponent<Starter>()->log = &log;
    driver.Run(4);
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@2", "third@3"}));
}

TEST_F(TaskTest, ContinuationsRunAfterPerFrameStreams) {
    std::vector<std::string> log;
    EveryUpdate().Subscribe([&] { log.push_back("stream"); });
    AsyncTask t = Record(log, NextFrame(), "t");
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"t:start", "stream", "t:end@1"}));
}

TEST_F(TaskTest, AwaitsNestedTasksAndTheirValues) {
    auto leaf = [](int v) -> Task<int> {
        co_await Delay(100);
        co_return v * 2;
    };
    // Captures live in the lambda object, not in the coroutine frame, so middle has to stay alive
    // while its task runs: the second leaf call reads the capture after a suspension.
    auto middle = [leaf](int v) -> Task<std::string> {
        int a = co_await leaf(v);
        int b = co_await leaf(a);
        co_return std::to_string(b);
    };
    Task<std::string> t = middle(3);
    // 3 doubles to 6 after the first 100 ms and to 12 after the next; the second delay starts only
    // when the first has ended.
    driver.Run(3);
    ASSERT_TRUE(t.IsSucceeded());
    EXPECT_EQ(t.GetResult(), "12");
}

TEST_F(TaskTest, WhenAllEndsWithTheLastTask) {
    std::vector<std::string> log;
    AsyncTask all = WhenAll(Record(log, Delay(300), "a"), Record(log, Delay(100), "b"),
                            Record(log, NextFrame(), "c"));
    // The longest delay decides: b and c are done by now, but a needs its third frame.
    driver.Run(2);
    EXPECT_FALSE(all.IsDone());
    driver.Run(1);
    EXPECT_TRUE(all.IsSucceeded());

    std::vector<AsyncTask> list;
    list.push_back(Record(log, Delay(200), "x"));
    list.push_back(Record(log, Delay(100), "y"));
    AsyncTask fromList = WhenAll(std::move(list));
    driver.Run(1);
    EXPECT_FALSE(fromList.IsDone());
    driver.Run(1);
    EXPECT_TRUE(fromList.IsSucceeded());

    auto value = [](int v) -> Task<int> {
        co_await Delay(v);
        co_return v;
    };
    std::vector<Task<int>> values;
    values.push_back(value(200));
    values.push_back(value(100));
    Task<std::vector<int>> both = WhenAll(std::move(values));
    driver.Run(2);
    ASSERT_TRUE(both.IsSucceeded());
    // Results keep the order of the input, not of completion: the 100 ms task ends first but stays
    // second.
    EXPECT_EQ(both.GetResult(), (std::vector<int>{200, 100}));
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(TaskTest, ErrorEndsTheSequenceAndReachesTheAwaiter) {
    std::vector<std::string> log;
    auto failing = [&log]() -> AsyncTask {
        co_await Delay(100);
        log.push_back("before");
        throw std::runtime_error("container lost");
        log.push_back("after");  // never runs
    };
    auto awaiting = [failing]() -> Task<std::string> {
        try {
            // The exception is stored in the failed task and thrown again here, which is why the
            // try block around the co_await catches it.
            co_await failing();
        } catch (const std::runtime_error& e) {
            co_return std::string("caught: ") + e.what();
        }
        co_return "not caught";
    };
    Task<std::string> t = awaiting();
    driver.Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    ASSERT_TRUE(t.IsSucceeded());
    EXPECT_EQ(t.GetResult(), "caught: container lost");
    EXPECT_TRUE(errors.Messages().empty()) << "an awaited failure is not reported again";

    // WhenAll waits for every task, then rethrows the first failure.
    std::vector<std::string> order;
    auto slowOk = [&order]() -> AsyncTask {
        co_await Delay(300);
        order.push_back("slow");
    };
    auto fastFail = []() -> AsyncTask {
        co_await Delay(100);
        throw std::runtime_error("fast");
    };
    AsyncTask all = WhenAll(slowOk(), fastFail());
    // fastFail throws after one frame, but slowOk needs three, so WhenAll holds the failure back
    // until then.
    driver.Run(2);
    EXPECT_FALSE(all.IsDone());
    driver.Run(2);
    ASSERT_TRUE(all.IsFailed());
    EXPECT_EQ(order, (std::vector<std::string>{"slow"}));
    EXPECT_THROW(all.GetResult(), std::runtime_error);
}

TEST_F(TaskTest, ForgottenFailuresGoToTheHookOnce) {
    auto failing = [](std::string why) -> AsyncTask {
        // Suspends first, so the failure happens after the first two handles below are gone.
        co_await NextFrame();
        throw std::runtime_error(why);
    };
    failing("forgotten").Forget();
    { AsyncTask dropped = failing("dropped"); }  // dropping a handle is forgetting too
    // A held handle keeps its failure unreported, since its owner may still read it.
    AsyncTask kept = failing("kept");
    driver.Run(2);
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"forgotten", "dropped"}));
    kept = AsyncTask();  // the last handle goes without anyone reading the failure
    EXPECT_EQ(errors.Messages().back(), "kept");
    EXPECT_EQ(errors.Messages().size(), 3u);
}

TEST_F(TaskTest, AcceptsAnyStandardAwaiter) {
    struct ManualEvent {
        coro::coroutine_handle<> waiter;
        bool await_ready() const noexcept { return false; }
        // Stores the handle and returns void, so the coroutine stays suspended until the test
        // resumes or destroys it by hand.
        void await_suspend(coro::coroutine_handle<> h) noexcept { waiter = h; }
        int await_resume() const noexcept { return 42; }
    };
    ManualEvent ev;
    auto body = [](ManualEvent& e) -> Task<int> { co_return co_await e; };
    Task<int> t = body(ev);
    ASSERT_TRUE(ev.waiter);
    EXPECT_FALSE(t.IsDone());
    ev.waiter.resume();
    EXPECT_EQ(t.GetResult(), 42);

    // A library that drops a coroutine instead of resuming it cancels the task and its awaiter.
    ManualEvent dropped;
    auto inner = [](ManualEvent& e, Probe) -> AsyncTask { co_await e; };
    auto outer = [inner](ManualEvent& e, Probe p) -> AsyncTask { co_await inner(e, p); };
    AsyncTask o = outer(dropped, Probe{});
    EXPECT_GT(Probe::live, 0);  // copies in both frames (and argument temporaries)
    // Destroys only the inner frame directly; the outer task, waiting on it, is cancelled in turn
    // and releases its Probe too.
    dropped.waiter.destroy();
    EXPECT_EQ(Probe::live, 0);
    EXPECT_TRUE(o.IsCancelled());
    EXPECT_THROW(o.GetResult(), TaskCancelledError);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST(TaskLifetime, WorldDestroyedWithSuspendedTasksFreesThem) {
    // Made before the World, so it still captures while the World is destroyed and can show that
    // cancelling reports nothing.
    TaskErrorCapture errors;
    const size_t poolBefore = FramePool::Outstanding();
    // Outside the block, so that this handle outlives the World and can show how the task ended.
    AsyncTask survivor;
    {
        World world;
        headless::HeadlessDriver driver(world, 10.0);
        auto* node = world.CreateNode("jar");
        auto leaf = [](Ref<SceneNode> n, Probe) -> AsyncTask {
            // 10 s are 100 frames and just 3 are run, so the tasks are still suspended when the
            // World goes.
            co_await Delay(10'000);
            n->SetName("never");
        };
        auto parent = [leaf](Ref<SceneNode> n, Probe p) -> AsyncTask {
            co_await WhenAll(leaf(n, p), leaf(n, p));
            n->SetName("never");
        };
        parent(Ref<SceneNode>(node), Probe{}).Forget();
        survivor = leaf(Ref<SceneNode>(node), Probe{});
        driver.Run(3);
        EXPECT_GT(Probe::live, 0);
        EXPECT_GT(FramePool::Outstanding(), poolBefore);
    }
    EXPECT_EQ(Probe::live, 0);
    EXPECT_TRUE(survivor.IsCancelled());
    survivor = AsyncTask();
    EXPECT_EQ(FramePool::Outstanding(), poolBefore);
    EXPECT_TRUE(errors.Messages().empty());

    // With no World left, awaiting a delay fails the task with a clear error.
    auto lonely = []() -> AsyncTask { co_await Delay(1); };
    AsyncTask t = lonely();
    ASSERT_TRUE(t.IsFailed());
    EXPECT_THROW(t.GetResult(), std::logic_error);
}

TEST_F(TaskTest, SceneReloadInTheMiddleOfASequenceIsClean) {
    struct Jar : Component {
        int taps = 0;
    };
    world.RegisterSceneBuilder("Level",
                               [](World& w, Scene&) { w.CreateNode("jar")->AddComponent<Jar>(); });
    world.LoadSceneNow("Level");
    std::vector<std::string> log;
    auto effect = [&log](Ref<Jar> jar, int64_t ms) -> AsyncTask {
        jar->taps += 1;
        co_await Delay(ms);
        jar->taps += 1;  // throws DestroyedObjectError once the scene is gone
        log.push_back("finished");
    };
    auto* jar = world.FindFirstObjectOfType<Jar>();
    effect(Ref<Jar>(jar), 100).Forget();
    effect(Ref<Jar>(jar), 1000).Forget();
    // Same effect, but the handle is kept: its failure stays in the task, so of the two that fail
    // only the forgotten one reaches the hook.
    AsyncTask awaited = effect(Ref<Jar>(jar), 1000);
    driver.Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"finished"}));
    world.LoadScene("Level");
    // The 1000 ms effects wake around frame 10, after the reload, and the access through Ref
    // throws in both.
    driver.Run(10);
    EXPECT_EQ(log.size(), 1u);
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_TRUE(awaited.IsFailed());
    EXPECT_THROW(awaited.GetResult(), DestroyedObjectError);
    ASSERT_NE(world.FindFirstObjectOfType<Jar>(), nullptr);
    EXPECT_EQ(world.FindFirstObjectOfType<Jar>()->taps, 0);  // the new scene's jar
}

TEST(SecondsToMilliseconds, TruncatesTowardZeroInSinglePrecision) {
    struct Case {
        float s;
        int64_t ms;
    };
    // 0.29f is slightly below 0.29: in double precision the product with 1000 falls just short of
    // 290 and would truncate to 289, while in single precision it rounds to 290.
    for (Case c : {Case{0.4f, 400}, Case{0.29f, 290}, Case{1.0f, 1000}, Case{1.5f, 1500},
                   Case{0.0019f, 1}, Case{-0.0019f, -1}, Case{0.0f, 0}}) {
        EXPECT_EQ(SecondsToMilliseconds(c.s), c.ms) << c.s;
    }
    // Converting NaN to an integer is undefined in C++, so it needs a defined result of its own.
    EXPECT_EQ(SecondsToMilliseconds(std::numeric_limits<float>::quiet_NaN()), 0);
}
