/*
 * Checks that queued answers run during a later step, never inside the call that queues them, and
 * in a predictable order. Each answer appends to a shared string or notes its thread, and stepping
 * the driver delivers those that are due.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/sdk/SdkAnswerQueue.h"

using namespace eng;

namespace {

// The world is declared first because the driver and the queue are both built from it.
class SdkAnswers : public ::testing::Test {
protected:
    World world;
    headless::HeadlessDriver driver{world};
    SdkAnswerQueue& queue = world.Service<SdkAnswerQueue>();
    std::string seen;
};

}  // namespace

TEST_F(SdkAnswers, ComeInALaterFrameInTheOrderTheyWereQueued) {
    driver.Step();
    queue.After(2, [&] { seen += "a"; });
    queue.After(1, [&] { seen += "b"; });
    queue.After(0, [&] { seen += "c"; });  // never within the call: 0 counts as 1
    EXPECT_EQ(seen, "");
    driver.Step();
    // Both are due in this frame and run in queue order, ahead of the answer queued first but due
    // later.
    EXPECT_EQ(seen, "bc");
    driver.Step();
    EXPECT_EQ(seen, "bca");
    EXPECT_EQ(queue.Waiting(), 0u);
}

TEST_F(SdkAnswers, AnAnswerQueuedByAnAnswerWaitsForTheNextFrame) {
    queue.After(1, [&] {
        seen += "first ";
        queue.After(1, [&] { seen += "second"; });
    });
    driver.Step();
    EXPECT_EQ(seen, "first ");
    driver.Step();
    EXPECT_EQ(seen, "first second");
}

TEST_F(SdkAnswers, PostedFromAnotherThreadTheyRunOnTheMainThread) {
    std::thread::id ranOn;
    std::thread sdkThread([&] { queue.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the post is finished before the count is read.
    sdkThread.join();
    EXPECT_EQ(queue.Waiting(), 1u);
    driver.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SdkAnswers, AThrowingAnswerLeavesTheFrameAndTheRestComeNext) {
    queue.After(1, [] { throw std::runtime_error("subscriber broke"); });
    queue.After(1, [&] { seen += "later"; });
    EXPECT_THROW(driver.Step(), std::runtime_error);
    EXPECT_EQ(seen, "");
    // The answer that threw is gone and not retried; the one behind it was kept.
    driver.Step();
    EXPECT_EQ(seen, "later");
}
