/*
 * Tests for typed event streams, and for the frame streams and timers that a World drives. The
 * EventStream tests publish by hand on a local stream and check order, changes made during a
 * publication, exceptions, lifetimes and filters. The FrameStreams tests let a HeadlessDriver run
 * the frames; EveryUpdate, EveryFixedUpdate and Timer take no World argument, so those tests make
 * their World first. Handlers write into locals captured by reference, and comparing the whole
 * vector pins the order of the calls as well as their values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/flow/EventStream.h"
#include "platform/flow/FrameStreams.h"

using namespace eng;

namespace {

struct Listener : Component {
    // Must be set before the first Take, which dereferences it. The vector lives outside the
    // component, so its entries outlast a destroyed listener, while hits is stored in the
    // component itself.
    std::vector<int>* seen = nullptr;
    int hits = 0;
    void Take(int v) {
        ++hits;  // touches the component: ASan catches a call into a freed one
        seen->push_back(v);
    }
};

}  // namespace

TEST(EventStream, CallsSubscribersInOrderBeforePublishReturns) {
    EventStream<int> s;
    std::vector<std::string> log;
    s.Subscribe([&](const int& v) { log.push_back("a" + std::to_string(v)); });
    s.Subscribe([&] { log.push_back("b"); });  // subscribers may ignore the value
    s.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
    s.Publish(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "b", "c7"}));

    // A stream of void has no value to hand over, so Publish takes no argument.
    EventStream<void> unit;
    int n = 0;
    unit.Subscribe([&] { ++n; });
    unit.Publish();
    EXPECT_EQ(n, 1);
}

TEST(EventStream, ChangesDuringPublicationTakeEffectAsDocumented) {
    EventStream<int> s;
    std::vector<std::string> log;
    // Declared ahead of the handlers that capture them by reference and filled in when Subscribe
    // returns, so that a handler can dispose its own token or that of a later subscriber.
    Subscription a, c;
    a = s.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        a.Dispose();  // disposes itself
        s.Subscribe([&](int w) { log.push_back("d" + std::to_string(w)); });
    });
    s.Subscribe([&](int v) {
        log.push_back("b" + std::to_string(v));
        c.Dispose();  // a later subscriber, in the same publication
    });
    c = s.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
    // Here a logs, drops itself and adds d, then b logs and drops c. Removal counts at once, so c
    // is skipped although its turn had not come, while the new d has to wait for the next
    // publication.
    s.Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    log.clear();
    s.Publish(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "d2"}));
    EXPECT_FALSE(a.Active());
    // Left are b and d; a ran only once, so there is only one d.
    EXPECT_EQ(s.SubscriberCount(), 2u);
}

TEST(EventStream, NestedPublicationRunsThroughFirst) {
    EventStream<int> s;
    std::vector<int> log;
    s.Subscribe([&](int v) {
        log.push_back(v);
        // The inner call goes through both handlers (2, then 20) before the outer one reaches the
        // second handler with 1 and logs 10. The test on v ends the recursion after one level.
        if (v == 1) s.Publish(2);
    });
    s.Subscribe([&](int v) { log.push_back(10 * v); });
    s.Publish(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 20, 10}));
}

TEST(EventStream, SubscriberExceptionReachesPublisherAndStreamStaysUsable) {
    EventStream<int> s;
    std::vector<int> log;
    s.Subscribe([&](int v) { log.push_back(v); });
    s.Subscribe([&](int v) {
        if (v == 1) throw std::runtime_error("boom");
    });
    // Not reached for 1, since the handler before it throws, so 101 is missing from the log; for 2
    // nothing throws and 102 arrives.
    s.Subscribe([&](int v) { log.push_back(100 + v); });
    EXPECT_THROW(s.Publish(1), std::runtime_error);
    EXPECT_EQ(log, (std::vector<int>{1}));
    s.Publish(2);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 102}));
}

TEST(EventStream, StreamDestroyedByItsOwnSubscriberAndTokensOutlivingIt) {
    auto s = std::make_unique<EventStream<int>>();
    int after = 0;
    // Destroys the stream in the middle of its own publication, so s is already null when Publish
    // returns.
    Subscription first = s->Subscribe([&](int) { s.reset(); });
    s->Subscribe([&](int) { ++after; });  // still runs: the publication finishes
    s->Publish(1);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(after, 1);
    // Nobody disposed this token; it reads inactive because its stream is gone, and Dispose has to
    // cope with that too.
    EXPECT_FALSE(first.Active());
    first.Dispose();  // harmless
}

TEST(EventStream, ScopedSubscriptionDisposesAtScopeEndAndOnReassignment) {
    EventStream<int> s;
    int a = 0, b = 0;
    {
        ScopedSubscription scoped = s.Subscribe([&] { ++a; });
        ScopedSubscription moved = std::move(scoped);  // the moved-from one owns nothing
        s.Publish(1);
        moved = s.Subscribe([&] { ++b; });  // replaces (and disposes) the first
        s.Publish(2);
    }
    // Reaches nobody: the reassignment ended the first subscription after one call, and the end of
    // the block ended the second after one call.
    s.Publish(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST(EventStream, WhereFiltersAndChains) {
    EventStream<int> s;
    std::vector<int> got;
    // Of 0 to 7 the first filter passes 0, 2, 4 and 6, and the second keeps 4 and 6. The test
    // holds on to no result of Where, yet the chain still delivers in the loop below.
    s.Where([](int v) { return v % 2 == 0; })
        .Where([](int v) { return v > 2; })
        .Subscribe([&](int v) { got.push_back(v); });
    for (int i = 0; i < 8; ++i) s.Publish(i);
    EXPECT_EQ(got, (std::vector<int>{4, 6}));
}

TEST(EventStream, BoundSubscriptionEndsWhenComponentIsDestroyed) {
    World world;
    headless::HeadlessDriver driver(world);
    EventStream<int> s;
    std::vector<int> seen;
    auto* kept = world.CreateNode("kept")->AddComponent<Listener>();
    auto* freed = world.CreateNode("freed")->AddComponent<Listener>();
    auto* other = world.CreateNode("other")->AddComponent<Listener>();
    for (Listener* l : {kept, freed, other}) l->seen = &seen;
    // Three ways to tie a subscription to a component: directly, behind a filter, and afterwards
    // with AddTo. The offsets 0, 100 and 200 show in the shared vector which listener took the
    // value.
    s.Subscribe(*kept, [kept](int v) { kept->Take(v); });
    s.Where([](int v) { return v > 0; }).Subscribe(*freed, [freed](int v) {
        freed->Take(100 + v);
    });
    s.Subscribe([other](int v) { other->Take(200 + v); }).AddTo(*other);
    s.Publish(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 101, 201}));

    Ref<Listener> keepMemory(kept);  // destroyed but its memory kept alive
    world.Destroy(&kept->Node());
    world.Destroy(&freed->Node());  // nothing keeps this one: freed at end of frame
    s.Publish(2);                   // destruction takes effect at the end of the frame
    driver.Step();
    // Drops what the second publication added, so that only deliveries after the destruction are
    // compared.
    seen.clear();
    s.Publish(3);
    EXPECT_EQ(seen, (std::vector<int>{203}));
    EXPECT_EQ(s.SubscriberCount(), 1u);
    // The hits are for 1 and 2. The value 3 must not arrive even though this listener's memory
    // still exists: destruction ends the subscription, not the release of the memory.
    EXPECT_EQ(keepMemory.Shared()->hits, 2);
}

TEST(FrameStreams, PerFrameStreamsRunAfterUpdatesAndFilter) {
    World world;
    headless::HeadlessDriver driver(world, 10.0);  // 0.1 s frames: five fixed steps each
    struct Updater : Component {
        std::vector<std::string>* log;
        void Update() override { log->push_back("update"); }
    };
    std::vector<std::string> log;
    world.CreateNode("u")->AddComponent<Updater>()->log = &log;
    std::vector<int64_t> frames;
    EveryUpdate().Subscribe([&](int64_t f) {
        frames.push_back(f);
        log.push_back("stream");
    });
    EveryUpdate().Where([](int64_t f) { return f % 2 == 0; }).Subscribe([&] {
        log.push_back("even");
    });
    int fixedSteps = 0;
    EveryFixedUpdate().Subscribe([&] { ++fixedSteps; });
    driver.Run(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
    // Frame numbers start at 1, so the filter lets only frame 2 through, and "even" follows
    // "stream" in the order of subscribing.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "stream", "update", "stream", "even"}));
    EXPECT_EQ(fixedSteps, 10);
}

TEST(FrameStreams, TimersCountScaledOrRealTimeAndCanBeCancelled) {
    World world;
    headless::HeadlessDriver driver(world, 10.0);
    world.SetTimeScale(0.5f);
    std::vector<std::pair<std::string, int64_t>> fired;
    auto at = [&](std::string name) {
        // The name is captured by copy, because the parameter is gone long before the timer fires.
        return [&fired, &world, name] { fired.emplace_back(name, world.GetTime().frameCount); };
    };
    Timer(1.0, at("scaled"));
    TimerRealtime(1.0, at("real"));
    TimerHandle cancelled = Timer(0.5, at("cancelled"));
    TimerHandle zero = Timer(0.0, at("zero"));
    EXPECT_TRUE(cancelled.Pending());
    cancelled.Dispose();
    EXPECT_FALSE(cancelled.Pending());
    // At half speed a 0.1 s frame adds 0.05 s of game time, so 1.0 s is reached in frame 20,
    // against frame 10 in real time. The cancelled timer would have been due in frame 10 as well,
    // and 25 frames leave room for it to show up.
    driver.Run(25);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int64_t>>{
                         {"zero", 1}, {"real", 10}, {"scaled", 20}}));
    EXPECT_FALSE(zero.Pending());
}

TEST(FrameStreams, TimerArmedByATimerWaitsForTheNextFrame) {
    World world;
    headless::HeadlessDriver driver(world, 10.0);
    std::vector<int64_t> fired;
    Timer(0.0, [&] {
        fired.push_back(world.GetTime().frameCount);
        // Armed while frame 1 is firing its timers, it runs in frame 2 despite the zero delay.
        // Otherwise a timer that keeps arming another could hold up a single frame without end.
        Timer(0.0, [&] { fired.push_back(world.GetTime().frameCount); });
    });
    driver.Run(3);
    EXPECT_EQ(fired, (std::vector<int64_t>{1, 2}));
}

TEST(FrameStreams, AFailingSubscriberIsLoggedAndTheFrameGoesOn) {
    World world;
    headless::HeadlessDriver driver(world, 10.0);
    LogCapture log;
    int frames = 0, timers = 0;
    EveryUpdate().Subscribe([](int64_t f) {
        if (f == 1) throw std::runtime_error("bad subscriber");
    });
    EveryUpdate().Subscribe([&] { ++frames; });
    Timer(0.0, [] { throw std::runtime_error("bad timer"); });
    // Timers do not stop one another: this one runs although the one armed before it throws,
    // unlike a later subscriber in the same publication.
    Timer(0.0, [&] { ++timers; });
    driver.Run(2);
    EXPECT_TRUE(log.Contains("bad subscriber"));
    EXPECT_TRUE(log.Contains("bad timer"));
    EXPECT_EQ(frames, 1);  // frame 1's publication stopped at the failing subscriber
    EXPECT_EQ(timers, 1);
}
