/*
 * Feeds key scripts and oversized inputs to the readers that prepare a run. ParsePlayScript and
 * ParseDeal report failure through an empty result and an error string, while ReadRunInputs throws
 * SessionError, so the checks differ.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/HeadlessRun.h"
#include "app/PlayScript.h"
#include "platform/storage/FileSizeLimits.h"
#include "tests/support/ScratchDir.h"

TEST(PlayScript, KeysAreNamedAsTheEngineNamesThem) {
    std::string error;
    // Frames are given as 3, 1, 2, 2 and the keys come back as S, Left, Digit9, Enter: sorted by
    // frame, with the two on frame 2 in written order.
    auto events = ParsePlayScript(
        R"([{"frame": 3, "key": "Enter"}, {"frame": 1, "key": "S"}, {"frame": 2, "key": "left"},
            {"frame": 2, "key": "9"}])",
        error);
    ASSERT_TRUE(events) << error;
    std::vector<eng::Key> keys;
    for (const auto& e : *events) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<eng::Key>{eng::Key::S, eng::Key::Left, eng::Key::Digit9,
                                           eng::Key::Enter}));

    // An unknown name and a number in place of a string get the same message, with events counted
    // from 0.
    for (const char* bad : {R"([{"frame": 1, "key": "F1"}])", R"([{"frame": 1, "key": 65}])"}) {
        EXPECT_FALSE(ParsePlayScript(bad, error)) << bad;
        EXPECT_NE(error.find("input event 0: \"key\" must name a key"), std::string::npos) << error;
    }
}

TEST(PlayScript, OversizedInputsAreRefusedBeforeParsing) {
    std::string error;
    // One byte over the limit.
    const std::string longDeal(eng::FileSizeLimits::kDeal + 1, '1');
    EXPECT_FALSE(ParseDeal(longDeal, error));
    EXPECT_EQ(error, "--deal is 65537 bytes, more than the 65536-byte limit for the --deal value");

    testsupport::ScratchDir dir;
    CommandLine cl;
    cl.inputFile = dir.Write("big.json", "[]").string();
    // Growing the two-byte file pads it with zero bytes up to one past the limit, so no large text
    // has to be built.
    std::filesystem::resize_file(cl.inputFile, eng::FileSizeLimits::kInputScript + 1);
    try {
        ReadRunInputs(cl);
        ADD_FAILURE() << "an oversized input script was read";
    } catch (const SessionError& e) {
        EXPECT_NE(std::string(e.what()).find(cl.inputFile + " is 8388609 bytes, more than the "
                                                            "8388608-byte limit for input scripts"),
                  std::string::npos)
            << e.what();
    }
}
