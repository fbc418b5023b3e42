/*
 * Follows lists of touches through successive frames: several fingers at once, taps shorter than a
 * frame, stray events and the mouse acting as a touch. The fixture feeds events through the
 * driver, and its Step advances one frame and returns what a reader of the input would see.
 * Comparing whole lists checks ids, phases, positions and the order of touches together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;
using P = TouchPhase;

namespace {

struct Seen {
    int id;
    P phase;
    Vec2 position;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print readable values; the phase appears as its number.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.id << ", phase " << static_cast<int>(s.phase) << ", " << s.position.x
              << "," << s.position.y << "}";
}

class MultiTouch : public ::testing::Test {
protected:
    MultiTouch() { driver.SetInputMode(InputMode::Device); }

    // Copies the touches into plain values, so a result stays as it was when later frames change
    // the input.
    std::vector<Seen> Step() {
        driver.Step();
        std::vector<Seen> out;
        for (const Touch& t : world.GetInput().Touches())
            out.push_back({t.fingerId, t.phase, t.position});
        return out;
    }

    // Has to come before the driver: members are built in the order of declaration, and the
    // driver's initializer takes the World.
    World world;
    headless::HeadlessDriver driver{world};
};

}  // namespace

TEST_F(MultiTouch, OneFingerEndsWhileTheOtherMoves) {
    driver.BeginTouch(3, {10, 10});
    EXPECT_EQ(Step(), (std::vector<Seen>{{3, P::Began, {10, 10}}}));
    driver.BeginTouch(7, {50, 60});
    EXPECT_EQ(Step(), (std::vector<Seen>{{3, P::Stationary, {10, 10}}, {7, P::Began, {50, 60}}}));
    // EndTouch takes no position, so the ended touch reports the last known one, (10, 10). The
    // cancel below works the same way and keeps (55, 70).
    driver.EndTouch(3);
    driver.MoveTouch(7, {55, 70});
    EXPECT_EQ(Step(), (std::vector<Seen>{{3, P::Ended, {10, 10}}, {7, P::Moved, {55, 70}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{7, P::Stationary, {55, 70}}}));  // the other is first now
    driver.CancelTouch(7);
    EXPECT_EQ(Step(), (std::vector<Seen>{{7, P::Canceled, {55, 70}}}));
    EXPECT_TRUE(Step().empty());
}

TEST_F(MultiTouch, ATouchThatBeginsAndEndsBetweenTwoFramesIsSeenInBoth) {
    driver.BeginTouch(0, {5, 6});
    // Arrives before the touch was ever shown, so it is folded into Began, which reports (8, 9)
    // instead of (5, 6); no Moved phase appears.
    driver.MoveTouch(0, {8, 9});
    driver.EndTouch(0);
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Began, {8, 9}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Ended, {8, 9}}}));
    EXPECT_TRUE(Step().empty());
    // Two such taps of one finger follow each other frame by frame, none lost.
    for (Vec2 p : {Vec2(1, 1), Vec2(2, 2)}) {
        driver.BeginTouch(0, p);
        driver.EndTouch(0);
    }
    // Two taps fill four frames: the second Began waits until the first tap's Ended has been
    // shown.
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Began, {1, 1}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Ended, {1, 1}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Began, {2, 2}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Ended, {2, 2}}}));
}

TEST_F(MultiTouch, StrayEventsNeitherInventNorRestartTouches) {
    driver.MoveTouch(4, {1, 1});  // a finger that is not down
    driver.EndTouch(5);
    world.Device().FeedTouch(-2, P::Began, {1, 1});          // not a finger id
    world.Device().FeedTouch(1, static_cast<P>(9), {1, 1});  // not a phase
    EXPECT_TRUE(Step().empty());
    driver.BeginTouch(1, {0, 0});
    Step();
    driver.BeginTouch(1, {30, 30});  // its end was lost: it begins again where it is now
    EXPECT_EQ(Step(), (std::vector<Seen>{{1, P::Began, {30, 30}}}));
}

TEST_F(MultiTouch, TheMouseIsTouchZeroUntilARealTouchArrives) {
    driver.SetMouse(true, {10, 20});
    EXPECT_EQ(Step(), (std::vector<Seen>{{Touch::kMouseId, P::Began, {10, 20}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{Touch::kMouseId, P::Stationary, {10, 20}}}));
    driver.SetMouse(true, {12, 20});
    EXPECT_EQ(Step(), (std::vector<Seen>{{Touch::kMouseId, P::Moved, {12, 20}}}));
    driver.SetMouse(false, {12, 20});
    EXPECT_EQ(Step(), (std::vector<Seen>{{Touch::kMouseId, P::Ended, {12, 20}}}));
    EXPECT_TRUE(Step().empty());
    driver.SetInputMode(InputMode::Desktop);  // in desktop mode too: a click within one frame
    driver.Tap({1, 2});
    EXPECT_EQ(Step(), (std::vector<Seen>{{Touch::kMouseId, P::Began, {1, 2}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{Touch::kMouseId, P::Ended, {1, 2}}}));

    // A touch screen takes over: the press in progress is cancelled, the mouse is no touch.
    driver.SetMouse(true, {3, 3});
    Step();
    driver.BeginTouch(0, {40, 40});
    EXPECT_EQ(Step(),
              (std::vector<Seen>{{Touch::kMouseId, P::Canceled, {3, 3}}, {0, P::Began, {40, 40}}}));
    EXPECT_TRUE(world.GetInput().HasRealTouches());
    driver.EndTouch(0);
    Step();
    // The button must go up first, so that the next press is a new one with a down edge.
    driver.SetMouse(false, {3, 3});
    Step();
    driver.SetMouse(true, {3, 3});
    // The takeover lasts: the finger has been lifted and the mouse pressed anew, yet it still
    // makes no touch.
    EXPECT_TRUE(Step().empty());
    EXPECT_TRUE(world.GetInput().GetMouseButton0Down());  // still the mouse, just no touch
}

TEST_F(MultiTouch, ABadTouchIndexIsAnErrorNotARead) {
    Step();
    // Without touches even index 0 is out of range, so both ends of the check are covered.
    EXPECT_THROW(world.GetInput().GetTouch(0), std::out_of_range);
    EXPECT_THROW(world.GetInput().GetTouch(-1), std::out_of_range);
}

TEST_F(MultiTouch, TapsInTwoFramesInARowBeginTwice) {
    driver.Tap({10, 10});
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Began, {10, 10}}}));
    // Gives Began, Began, Ended: the new tap takes the frame and the first release is never shown.
    // This differs from the begin and end pairs queued ahead of a single frame above, where each
    // Ended gets its own frame.
    driver.Tap({20, 20});  // the first tap's release would land in this frame
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Began, {20, 20}}}));
    EXPECT_EQ(Step(), (std::vector<Seen>{{0, P::Ended, {20, 20}}}));
    EXPECT_TRUE(Step().empty());
}
