/*
 * Checks the log of SDK calls: how an entry is settled, reported by group and refused once the
 * record is full.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/sdk/SdkCallRecord.h"

using namespace eng;

TEST(SdkCallRecord, AnAnswerSettlesACallOnceAndAFullRecordCountsInsteadOfGrowing) {
    World world;
    headless::HeadlessDriver driver(world);
    auto& record = world.Service<SdkCallRecord>();
    // Only the length of the secret is recorded, 10 characters here, so its text never reaches the
    // report.
    int id = record.Add("ads", "Load", {{"unit", SdkCallRecord::DescribeSecret("ca-app-123")}});
    // Moves the answer into frame 1, apart from the call in frame 0.
    driver.Step();
    record.Settle(id, false, "no fill");
    record.Settle(id, true);  // a second answer changes nothing
    // Zero is what a full record returns as an id, and 99 was never given out; settling either
    // must leave the entry alone.
    record.Settle(0, true);
    record.Settle(99, true);
    const nlohmann::json expected = {{{"call", "Load"},
                                      {"frame", 0},
                                      {"unit", "set (10 characters)"},
                                      {"outcome", "failed"},
                                      {"answerFrame", 1},
                                      {"error", "no fill"}}};
    EXPECT_EQ(record.Report("ads"), expected);
    EXPECT_TRUE(record.Report("haptics").empty());

    while (record.Calls().size() < SdkCallRecord::kMaxCalls) record.AddAnswered("haptics", "heavy");
    // Both ways of adding are refused when full, and each refusal counts towards the two dropped
    // calls.
    EXPECT_EQ(record.Add("haptics", "medium"), 0);
    EXPECT_EQ(record.AddAnswered("haptics", "medium"), 0);
    EXPECT_EQ(record.Calls().size(), SdkCallRecord::kMaxCalls);
    EXPECT_EQ(record.Dropped(), 2u);
}
