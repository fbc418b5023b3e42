/*
 * Runs tweens against a real World stepped by a headless driver and checks values, end times and
 * callbacks frame by frame. The fixture shares one world, runner and node; a test makes tweens,
 * lets the driver play frames, then compares positions or a log with hand-worked numbers. At 50
 * frames a second a duration in seconds times 50 is the frame on which a tween ends. Two small
 * coroutine types record how an awaited tween ended: one frees its own frame, the other leaves the
 * frame to the test so it can be destroyed mid-wait.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/tween/Tween.h"

using namespace eng;

namespace {

// 50 frames a second: one frame is one fixed step, and times come out as whole frames.
struct TweenTest : ::testing::Test {
    // Declaration order matters: the driver, the runner reference and the node pointer all come
    // from this world, so it must be built first and destroyed last.
    World world;
    headless::HeadlessDriver driver{world, 50.0};
    TweenRunner& tweens = world.Service<TweenRunner>();
    SceneNode* node = world.CreateNode("n");

    // Runs frames until the predicate holds; returns the number of frames run (-1: never).
    template <class F>
    int FramesUntil(F done, int maxFrames = 1000) {
        // The predicate is tested after each step, so a condition that already holds still costs
        // one frame and gives 1. Some tests also use the predicate to sample a value in every
        // frame.
        for (int i = 1; i <= maxFrames; ++i) {
            driver.Step();
            if (done()) return i;
        }
        return -1;
    }
};

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Smallest coroutine that can await: starts at once, frees itself at the end.
struct Detached {
    struct promise_type {
        Detached get_return_object() { return {}; }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        // Not suspending at the end lets the coroutine free its own frame, so no handle is kept
        // and nobody may destroy it later.
        coro::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

// Runs up to the await inside the call; the push happens whenever the tween ends, so the vector
// must outlive the wait.
Detached AwaitInto(TweenHandle t, std::vector<TweenEnd>* out) {
    out->push_back(co_await t);
}

// A coroutine whose frame the test owns (and may destroy while it waits).
struct Owned {
    struct promise_type {
        Owned get_return_object() {
            return Owned{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive after the body finishes, so the handle stays
        // valid and the destructor can destroy it exactly once.
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    explicit Owned(coro::coroutine_handle<promise_type> h) : handle(h) {}
    // The source is emptied so that two owners do not destroy the same frame.
    Owned(Owned&& o) noexcept : handle(o.handle) { o.handle = {}; }
    ~Owned() {
        if (handle) handle.destroy();
    }
    coro::coroutine_handle<promise_type> handle;
};

Owned OwnedAwait(TweenHandle t, std::vector<TweenEnd>* out) {
    out->push_back(co_await t.Await());
}

}  // namespace

TEST_F(TweenTest, MoveFirstStepsInTheFrameItWasMadeAndEndsExactlyOnTime) {
    int completions = 0;
    TweenHandle t =
        tweens.Move(node, {5, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    driver.Step();
    ExpectVec(node->Position(), {0.2f, 0, 0});  // one frame of 0.02 s out of 0.5 s
    // 0.5 s is 25 frames and one has run, so 24 remain. The exact comparison below holds because
    // the last step lands on the end value itself.
    EXPECT_EQ(FramesUntil([&] { return !t.IsActive(); }), 24);
    EXPECT_EQ(node->Position(), Vec3(5, 0, 0));
    EXPECT_EQ(completions, 1);
    // Further frames must not fire the completion callback again.
    driver.Run(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tweens.LocalMove(node, {4, 0, 0}, 1.0f);
    driver.Run(25);  // half way in time
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, and 0.75 of 4 is 3. A linear ease would
    // give 2.
    ExpectVec(node->LocalPosition(), {3, 0, 0});
}

TEST_F(TweenTest, SequenceRunsStepsInOrderAndAppendedMoveStartsWhereTheLastEnded) {
    std::vector<std::string> log;
    int frame = 0;
    TweenSequence s = tweens.Sequence();
    // The joined scale shares the start of the first move and adds no length. The timeline is move
    // 0 to 0.5 s, second move 0.5 to 1.0 s, pause to 1.24 s, then the callback: frames 25, 50 and
    // 62.
    s.Append(tweens.Move(node, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(tweens.Scale(node, {2, 2, 2}, 0.2f).SetEase(Ease::Linear))
        .Append(tweens.Move(node, {1, 2, 0}, 0.5f).SetEase(Ease::Linear).OnStart([&] {
            log.push_back("second move starts at " + std::to_string(frame));
        }))
        .AppendInterval(0.24f)
        .AppendCallback([&] { log.push_back("callback at " + std::to_string(frame)); });
    s.OnComplete([&] { log.push_back("done at " + std::to_string(frame)); });
    EXPECT_NEAR(s.Duration(), 1.24f, 1e-6f);

    // The callbacks capture the loop counter by reference, so each log entry names the frame in
    // which it ran. Ten frames are 0.2 s: the scale is just done and the move is at 0.2 / 0.5 =
    // 0.4.
    for (frame = 1; frame <= 10; ++frame) driver.Step();
    ExpectVec(node->LocalScale(), {2, 2, 2});  // the joined scale ran alongside and ended
    ExpectVec(node->Position(), {0.4f, 0, 0});
    // 26 frames are 0.52 s, so the second move is 0.02 s into its 0.5 s: 2 * 0.04 = 0.08 on y.
    for (; frame <= 26; ++frame) driver.Step();
    // The second move took its start value when the sequence reached it, at (1, 0, 0).
    ExpectVec(node->Position(), {1, 0.08f, 0});
    for (; frame <= 70; ++frame) driver.Step();
    ExpectVec(node->Position(), {1, 2, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"second move starts at 25", "callback at 62",
                                             "done at 62"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ElasticEaseGetsTheTweensDurationSoItsPeriodIsInSeconds) {
    // A 0.5 s lift with amplitude 1 and period 1, 0.2 s in: Penner's value is 0.10113 (see
    // EaseTest); a speed-based move of 2 units at 4 per second lasts the same 0.5 s.
    SceneNode* other = world.CreateNode("other");
    tweens.Move(node, {1, 0, 0}, 0.5f).SetEase(Ease::InOutElastic, 1, 1);
    tweens.Move(other, {2, 0, 0}, 4.0f).SetSpeedBased().SetEase(Ease::InOutElastic, 1, 1);
    for (int i = 0; i < 10; ++i) driver.Step();  // 10 frames at 50 per second
    EXPECT_NEAR(node->Position().x, 0.10113f, 1e-4f);
    // Twice the distance with the same duration and ease gives twice the value, hence the doubled
    // tolerance.
    EXPECT_NEAR(other->Position().x, 2 * 0.10113f, 2e-4f);
}

TEST_F(TweenTest, PunchWithVibratoOneSwingsOnceTowardTheOffsetAndEndsAtTheStart) {
    node->SetLocalPosition({2, 0, 0});
    TweenHandle t = tweens.PunchPosition(node, {0, 1, 0}, 0.4f, 1, 1.0f).SetEase(Ease::Linear);
    float lowest = 0, highest = 0;
    // The predicate records the extremes in each frame before testing for the end. Both start at
    // 0, the node's starting y, so any dip below the start shows up in the lowest value.
    int framesToEnd = FramesUntil([&] {
        lowest = std::min(lowest, node->LocalPosition().y);
        highest = std::max(highest, node->LocalPosition().y);
        return !t.IsActive();
    });
    EXPECT_EQ(framesToEnd, 20);
    EXPECT_GE(lowest, 0.0f);  // never swings past the start
    EXPECT_NEAR(highest, 1.0f, 1e-4f);
    EXPECT_EQ(node->LocalPosition(), Vec3(2, 0, 0));
}

TEST_F(TweenTest, PunchScaleWithMoreVibratoSwingsBothWaysAndEndsAtTheStart) {
    node->SetLocalScale({1, 1, 1});
    TweenHandle t = tweens.PunchScale(node, {0, 0, 0.5f}, 0.5f, 10, 1.0f).SetRelative();
    float lowest = 1;
    FramesUntil([&] {
        lowest = std::min(lowest, node->LocalScale().z);
        return !t.IsActive();
    });
    // Over half a second the scale must drop clearly below its start of 1, which shows a swing
    // against the offset, and still come back to exactly 1.
    EXPECT_LT(lowest, 0.9f);
    EXPECT_EQ(node->LocalScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, ShortestRouteRotationToThreeFullTurnsDoesNotTurn) {
    TweenHandle t = tweens.LocalRotate(node, {0, 1080, 0}, 2.0f);
    float widest = 0;
    FramesUntil([&] {
        // The end orientation equals the start, so checking only the end would miss a spin. The
        // widest angle seen in any frame shows that the node stayed put on the way.
        widest = std::max(widest, AngleBetween(node->LocalRotation(), Quat(1, 0, 0, 0)));
        return !t.IsActive();
    });
    EXPECT_LT(widest, 0.01f);
}

TEST_F(TweenTest, ShortestRouteRotationTakesTheShortWay) {
    // 270 degrees about Y is 90 degrees the other way round.
    TweenHandle t = tweens.LocalRotate(node, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    // 25 of 50 frames is half of the 90 degree turn, so 45 degrees the negative way, which reads
    // as 315. The long way round would stand at 135.
    driver.Run(25);
    EXPECT_NEAR(AngleBetween(node->LocalRotation(), Quat(1, 0, 0, 0)), 45.0f, 0.1f);
    EXPECT_TRUE(SameRotation(node->LocalRotation(), QuatFromEuler({0, 315, 0}), 0.1f));
    FramesUntil([&] { return !t.IsActive(); });
    EXPECT_TRUE(SameRotation(node->LocalRotation(), QuatFromEuler({0, 270, 0})));
}

TEST_F(TweenTest, LookAtTurnsForwardTowardThePointWithTheGivenUp) {
    node->SetPosition({0, 1, 0});
    TweenHandle t = tweens.LookAt(node, {4, 1, 0}, 0.3f);
    FramesUntil([&] { return !t.IsActive(); });
    ExpectVec(node->Forward(), {1, 0, 0});
    // The point is straight above the node, so forward becomes the Y axis. An up vector along Y
    // would be parallel to it and leave the roll undefined, so another up is passed.
    TweenHandle u = tweens.LookAt(node, {0, 6, 0}, 0.3f, {0, 0, -1});
    FramesUntil([&] { return !u.IsActive(); });
    ExpectVec(node->Forward(), {0, 1, 0});
    ExpectVec(node->Up(), {0, 0, -1});
}

TEST_F(TweenTest, MoveAxisChangesOnlyItsAxis) {
    node->SetPosition({1, 2, 3});
    TweenHandle t = tweens.MoveAxis(node, 1, 5.0f, 0.2f);
    driver.Step();
    // The tween must write only y from here on. If it wrote back a whole position taken at its
    // start, x would return to 1.
    node->SetPosition({7, node->Position().y, 3});  // someone else moves x meanwhile
    FramesUntil([&] { return !t.IsActive(); });
    ExpectVec(node->Position(), {7, 5, 3});
    // Axes run from 0 to 2; an index of 3 yields a handle that is not active.
    EXPECT_FALSE(tweens.MoveAxis(node, 3, 1.0f, 1.0f).IsActive());
}

TEST_F(TweenTest, GetterSetterTweensOfFloatAndVec2) {
    float f = 1;
    Vec2 anchored{10, 20};
    TweenHandle a =
        tweens.To([&] { return f; }, [&](float v) { f = v; }, 3.0f, 0.2f).SetEase(Ease::Linear);
    TweenHandle b =
        tweens.To([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2(0, 0), 0.3f)
            .SetEase(Ease::InOutCubic);
    // Five of the ten frames of the linear tween: half way from 1 to 3 is 2.
    driver.Run(5);
    EXPECT_NEAR(f, 2.0f, 1e-5f);
    FramesUntil([&] { return !a.IsActive() && !b.IsActive(); });
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(anchored, Vec2(0, 0));
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCompletionCallbackOnce) {
    int completions = 0;
    TweenHandle t = tweens.Move(node, {3, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    driver.Run(3);
    t.Complete();
    EXPECT_EQ(node->Position(), Vec3(3, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // A second call on the finished tween, and frames past its original one second, must leave the
    // count at 1.
    t.Complete();
    driver.Run(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteOfAFreshSequencePlaysEveryStepInOrder) {
    std::vector<std::string> log;
    TweenSequence s = tweens.Sequence();
    s.Append(tweens.Move(node, {1, 0, 0}, 1.0f).OnComplete([&] { log.push_back("first"); }))
        .Append(tweens.Move(node, {1, 1, 0}, 1.0f).SetRelative().OnStart([&] {
            log.push_back("second starts at x " + std::to_string(int(node->Position().x)));
        }))
        .AppendCallback([&] { log.push_back("callback"); })
        .OnComplete([&] { log.push_back("sequence"); });
    // No frame has run, so this call has to start and finish each step in turn. The second move
    // reads its start only after the first has ended, which is why its callback sees x at 1.
    s.Complete();
    EXPECT_EQ(log,
              (std::vector<std::string>{"first", "second starts at x 1", "callback", "sequence"}));
    ExpectVec(node->Position(), {2, 1, 0});  // relative: (1, 0, 0) + (1, 1, 0)
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCallbacks) {
    int calls = 0;
    TweenHandle t = tweens.Move(node, {3, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    TweenSequence s = tweens.Sequence();
    s.Append(tweens.Scale(node, {0, 0, 0}, 1.0f).OnComplete([&] { ++calls; })).OnComplete([&] {
        ++calls;
    });
    driver.Run(10);
    Vec3 where = node->Position();
    Vec3 scale = node->LocalScale();
    t.Kill();
    s.Kill();
    // 60 more frames go past the one second both would have lasted, so a tween that survived the
    // kill would move the node or raise the count.
    driver.Run(60);
    EXPECT_EQ(node->Position(), where);
    EXPECT_EQ(node->LocalScale(), scale);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeedMeasuredAtStart) {
    TweenHandle t = tweens.Move(node, {0, 3, 4}, 2.0f).SetSpeedBased().SetEase(Ease::Linear);
    node->SetPosition({0, 3, 0});  // moved before the tween's first step: 4 units to go
    driver.Step();
    // The length is measured on the first step, not at creation: 4 units at 2 per second is 2 s or
    // 100 frames. One has run, so 99 are left; measuring from the origin would give 2.5 s.
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    EXPECT_EQ(FramesUntil([&] { return !t.IsActive(); }), 99);
    ExpectVec(node->Position(), {0, 3, 4});
    // No speed: ends on its first step.
    TweenHandle z = tweens.Move(node, {9, 9, 9}, 0.0f).SetSpeedBased();
    driver.Step();
    EXPECT_FALSE(z.IsActive());
    EXPECT_EQ(node->Position(), Vec3(9, 9, 9));
}

// The fixture's frame equals one fixed step and could not tell the two modes apart, so this test
// builds its own world at 30 frames a second.
TEST_F(TweenTest, FixedStepTweensAdvanceByFixedStepsNotFrames) {
    World w;
    headless::HeadlessDriver slow(w, 30.0);  // a frame is 1/30 s: 1 or 2 fixed steps
    SceneNode* n = w.CreateNode("slime");
    TweenRunner& r = w.Service<TweenRunner>();
    TweenHandle fixed =
        r.MoveAxis(n, 1, 1.0f, 0.1f).SetUpdate(UpdateMode::Fixed).SetEase(Ease::Linear);
    SceneNode* m = w.CreateNode("other");
    r.MoveAxis(m, 1, 1.0f, 0.1f).SetEase(Ease::Linear);
    slow.Step();  // 0.033 s: one fixed step
    // One fixed step of 0.02 s out of 0.1 s gives 0.2, while the per-frame tween has already
    // covered 0.033 s, a third of the way. Three fixed steps then give 0.6.
    EXPECT_NEAR(n->Position().y, 0.2f, 1e-5f);
    EXPECT_NEAR(m->Position().y, 1 / 3.0f, 1e-5f);
    slow.Step();  // 0.067 s: three fixed steps so far
    EXPECT_NEAR(n->Position().y, 0.6f, 1e-5f);
    // Four frames are 0.133 s, or six fixed steps, one more than the five the tween needs.
    slow.Run(2);
    EXPECT_FALSE(fixed.IsActive());
    EXPECT_EQ(n->Position().y, 1.0f);
}

TEST_F(TweenTest, DelayedCallsRunOnRealTimeUnlessToldOtherwise) {
    // At half speed a frame adds 0.02 s of real time but 0.01 s of scaled time. One second is thus
    // 50 frames for the first call and 100 for the second, whose last argument of false selects
    // scaled time.
    world.SetTimeScale(0.5f);
    int realAt = -1, scaledAt = -1;
    int frame = 0;
    tweens.DelayedCall(1.0f, [&] { realAt = frame; });
    tweens.DelayedCall(
        1.0f, [&] { scaledAt = frame; }, false);
    for (frame = 1; frame <= 120; ++frame) driver.Step();
    EXPECT_EQ(realAt, 50);
    EXPECT_EQ(scaledAt, 100);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    SceneNode* other = world.CreateNode("other");
    int calls = 0;
    std::vector<TweenEnd> ends;
    TweenHandle t = tweens.Move(node, {3, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    TweenSequence s = tweens.Sequence();
    // The first step targets another node and is still running when the shared target is
    // destroyed. The sequence must end all the same, because a later step needs that target.
    s.Append(tweens.Move(other, {1, 0, 0}, 0.2f))
        .Append(tweens.Scale(node, {0, 0, 0}, 0.5f).OnComplete([&] { ++calls; }))
        .OnComplete([&] { ++calls; });
    AwaitInto(t, &ends);
    AwaitInto(s, &ends);
    driver.Run(5);
    world.Destroy(node);
    driver.Run(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ends, (std::vector<TweenEnd>{TweenEnd::TargetDestroyed, TweenEnd::TargetDestroyed}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, SceneReloadMidTweenIsClean) {
    world.RegisterSceneBuilder("Level", [](World& w, Scene&) { w.CreateNode("piece"); });
    world.LoadSceneNow("Level");
    SceneNode* piece = world.ActiveScene().Roots().front().get();
    TweenHandle t = tweens.Move(piece, {1, 1, 1}, 1.0f);
    // The lambdas hold a plain pointer to the piece. Passing the piece as owner ties the tween to
    // its life, so the reload ends the tween rather than letting the setter run on a destroyed
    // node.
    TweenHandle v = tweens.To([piece] { return piece->LocalScale().x; },
                              [piece](float x) {
                                  piece->SetLocalScale({x, x, x});
                              },
                              0.0f, 1.0f, piece);
    driver.Run(3);
    world.LoadScene("Level");
    driver.Run(3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(v.IsActive());
}

TEST_F(TweenTest, AwaitingResumesOnCompletionOnKillAndAtOnceWhenNotRunning) {
    std::vector<TweenEnd> ends;
    TweenHandle done = tweens.Move(node, {1, 0, 0}, 0.1f);
    TweenHandle killed = tweens.Scale(node, {2, 2, 2}, 1.0f);
    AwaitInto(done, &ends);
    AwaitInto(killed, &ends);
    // An empty handle has nothing to wait for, so the coroutine resumes within this call and its
    // entry comes first in the list.
    AwaitInto(TweenHandle{}, &ends);
    EXPECT_EQ(ends, (std::vector<TweenEnd>{TweenEnd::NotRunning}));
    driver.Run(5);
    EXPECT_EQ(ends, (std::vector<TweenEnd>{TweenEnd::NotRunning, TweenEnd::Completed}));
    // The kill resumes the waiting coroutine inside the call; no frame runs before the next check.
    killed.Kill();
    EXPECT_EQ(ends,
              (std::vector<TweenEnd>{TweenEnd::NotRunning, TweenEnd::Completed, TweenEnd::Killed}));
}

TEST_F(TweenTest, ResumedCoroutinesAndCallbacksMayMakeAndKillTweensDuringThePass) {
    std::vector<TweenHandle> made;
    TweenHandle victim = tweens.Scale(node, {3, 3, 3}, 1.0f);
    TweenHandle first = tweens.Move(node, {1, 0, 0}, 0.02f);
    // A coroutine lambda reaches its captures through the closure object, not the frame, so the
    // closure must be a named local that is still alive when the tween resumes it.
    auto reactor = [&](TweenHandle t) -> Detached {
        co_await t;
        victim.Kill();
        for (int i = 0; i < 300; ++i)
            made.push_back(tweens.LocalMove(node, {0, 0, 5}, 0.1f));  // grows the pool
    };
    reactor(first);
    // The first tween lasts one frame, so the coroutine resumes in the middle of this pass, kills
    // a tween of the same pass and adds 300 more while the runner is still working.
    driver.Step();
    EXPECT_FALSE(victim.IsActive());
    ASSERT_EQ(made.size(), 300u);
    EXPECT_EQ(node->LocalPosition().z, 0.0f);  // made during the pass: first moves in the next one
    driver.Step();
    EXPECT_GT(node->LocalPosition().z, 0.0f);
    EXPECT_TRUE(made.back().IsActive());
}

TEST_F(TweenTest, DestroyedWaitingCoroutineAndVanishedWorldLeaveNothingDangling) {
    std::vector<TweenEnd> ends;
    {
        TweenHandle t = tweens.Move(node, {1, 0, 0}, 1.0f);
        Owned a = OwnedAwait(t, &ends);
        Owned b = OwnedAwait(t, &ends);
        a.handle.destroy();  // frame gone while waiting: its awaiter unlinks itself
        // Clearing the handle keeps the destructor from destroying the frame a second time.
        a.handle = {};
        t.Complete();
        // Just one entry: only the second coroutine was still waiting to be resumed.
        EXPECT_EQ(ends, (std::vector<TweenEnd>{TweenEnd::Completed}));
    }
    // A World that goes away with a coroutine still waiting destroys the coroutine's frame
    // (its locals' destructors run, nothing leaks) and never resumes it.
    struct Guard {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    bool frameDestroyed = false;
    // The lambda captures nothing and takes all it needs as parameters, which are copied into the
    // coroutine frame, so it does not depend on the closure.
    auto waitWithGuard = [](TweenHandle tw, std::vector<TweenEnd>* out, bool* flag) -> Detached {
        Guard g{flag};
        out->push_back(co_await tw);
    };
    auto w = std::make_unique<World>();
    SceneNode* n = w->CreateNode("n");
    TweenHandle t = w->Service<TweenRunner>().Move(n, {1, 0, 0}, 1.0f);
    waitWithGuard(t, &ends, &frameDestroyed);
    // The flag alone would also be set if the coroutine ran to its end; the unchanged size of the
    // list shows it was destroyed while waiting. The handle outlives its runner here and must
    // still answer.
    w.reset();
    EXPECT_TRUE(frameDestroyed);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    EXPECT_EQ(ends.size(), 1u);  // not resumed
}

TEST_F(TweenTest, SequencesRefuseTweensThatStartedOrBelongElsewhere) {
    LogCapture capture;
    TweenHandle running = tweens.Move(node, {1, 0, 0}, 1.0f);
    driver.Step();
    TweenSequence s = tweens.Sequence();
    s.Append(running);
    TweenHandle move = tweens.Move(node, {0, 1, 0}, 1.0f);
    TweenSequence other = tweens.Sequence();
    s.Append(move);
    other.Append(move);  // already in s
    s.Append(s);         // itself
    // Only the one fresh move counts. The started tween, the tween already placed in a sequence
    // and the sequence itself are each refused with one log entry, three in all.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    EXPECT_EQ(capture.Entries().size(), 3u);
}

TEST_F(TweenTest, GlobalFormUsesTheCurrentWorld) {
    TweenHandle t = Tween::MoveY(node, 2.0f, 0.1f);
    EXPECT_EQ(&Tween::Runner(), &tweens);
    driver.Run(5);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(node->Position().y, 2.0f);
}

TEST_F(TweenTest, AValueTweenOwnedByAComponentRunsAndEndsWithIt) {
    // The owner of a value tween is any engine object: here a component, never taken for a node.
    struct Gauge : Component {
        float level = 0;
    };
    auto* gauge = node->AddComponent<Gauge>();
    TweenHandle t = tweens
                        .To([gauge] { return gauge->level; },
                            [gauge](float v) { gauge->level = v; }, 1.0f, 0.2f, Ref<Object>(gauge))
                        .SetEase(Ease::Linear);
    driver.Run(5);
    // 5 of 10 frames on a linear ease from 0 to 1.
    EXPECT_FLOAT_EQ(gauge->level, 0.5f);
    world.Destroy(gauge);
    driver.Run(10);
    EXPECT_FALSE(t.IsActive()) << "the destroyed owner ends the tween";
}

// A finished step of a running sequence keeps its slot: a tween made afterwards must never
// be taken for one of the sequence's steps (killed, completed or stepped with it).
TEST_F(TweenTest, ATweenMadeAfterASequenceStepEndedIsNotPartOfThatSequence) {
    struct Case {
        const char* what;
        bool kill;  // the sequence is killed; else it runs to its end
    };
    for (Case c : {Case{"killed", true}, Case{"run to its end", false}}) {
        SCOPED_TRACE(c.what);
        SceneNode* other = world.CreateNode("other");
        TweenSequence seq = tweens.Sequence();
        seq.Append(tweens.Move(node, {1, 0, 0}, 0.1f));  // ends after 5 frames
        seq.Join(tweens.Move(other, {0, 5, 0}, 1.0f));   // keeps the group running
        seq.Append(tweens.Move(node, {2, 0, 0}, 0.2f));
        driver.Run(10);  // the first step has ended (and the pass after it has swept)
        bool called = false;
        // Both are made after the first step's end and before the kill, so one that took over that
        // step's slot would be killed or finished along with the sequence.
        tweens.DelayedCall(
            0.5f, [&called] { called = true; }, false);
        SceneNode* third = world.CreateNode("third");
        TweenHandle unrelated = tweens.Move(third, {0, 0, 9}, 2.0f);
        if (c.kill) seq.Kill();
        // The group lasts 1 s and the last move 0.2 s, 60 frames in total; with the 10 already run
        // this goes past the end.
        driver.Run(60);
        EXPECT_TRUE(called);
        EXPECT_TRUE(unrelated.IsActive());
        // 60 of 100 frames on the default out-quad: 9 * (1 - 0.4^2) = 7.56. A tween stepped twice
        // per frame would be further along.
        EXPECT_NEAR(third->Position().z, 9 * (1 - std::pow(1 - 60.0f / 100, 2)), 1e-3f);
        if (!c.kill) ExpectVec(node->Position(), {2, 0, 0});  // every step ran
        // Clean up for the next case, which shares the same world and node and expects the node at
        // the origin.
        unrelated.Kill();
        node->SetPosition({0, 0, 0});
    }
}
