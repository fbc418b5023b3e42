// The harness's inputs that come from outside (the --deal value, the --input file) are
// refused before parsing when larger than their limit, naming what, how large and the limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "harness/HeadlessRun.h"
#include "harness/PlayScript.h"
#include "platform/storage/FileSizeLimits.h"
#include "tests/support/ScratchDir.h"

TEST(RunInputLimits, OversizedInputsAreRefusedBeforeParsing) {
    std::string error;
    // One character over the limit: 65536 + 1 = 65537, the size the message must give.
    const std::string longDeal(eng::FileSizeLimits::kDeal + 1, '1');
    EXPECT_FALSE(ParseDeal(longDeal, error));
    EXPECT_EQ(error, "--deal is 65537 bytes, more than the 65536-byte limit for the --deal value");

    testsupport::ScratchDir dir;
    CommandLine cl;
    cl.inputFile = dir.Write("big.json", "[]").string();
    // The file starts as the valid script "[]" and is stretched to 8388608 + 1 bytes, so its size
    // is what gets it refused.
    std::filesystem::resize_file(cl.inputFile, eng::FileSizeLimits::kInputScript + 1);
    try {
        ReadRunInputs(cl);
        // Reached only when ReadRunInputs returns normally. Without it, a missing exception would
        // let the test pass.
        ADD_FAILURE() << "an oversized input script was read";
    } catch (const SessionError& e) {
        EXPECT_NE(std::string(e.what()).find(cl.inputFile + " is 8388609 bytes, more than the "
                                                            "8388608-byte limit for input scripts"),
                  std::string::npos)
            << e.what();
    }
}

TEST(RunInputLimits, APipeOrFolderAsTheInputIsRefusedWithoutBlocking) {
    testsupport::ScratchDir dir;
    const auto fifo = dir.Path() / "input.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. If the file's kind were not checked before such an open, the test would hang
    // instead of failing.
    for (const std::string& path : {fifo.string(), dir.Path().string()}) {
        CommandLine cl;
        cl.inputFile = path;
        try {
            ReadRunInputs(cl);
            ADD_FAILURE() << path << " was read";
        } catch (const SessionError& e) {
            EXPECT_EQ(std::string(e.what()), path + " is not a regular file");
        }
    }
}
