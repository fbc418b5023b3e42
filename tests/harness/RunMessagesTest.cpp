// What a headless run says on the terminal when it cannot play: one line, with any control
// bytes of an outside name escaped.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "harness/HeadlessRun.h"
#include "harness/TerminalText.h"

TEST(RunMessages, ABadScenesControlBytesAreEscapedInTheNoSceneAssetLine) {
    CommandLine cl;
    cl.headless = true;
    cl.scene =
        "No\x1b]0;pwned\x07Such\x1b[2J\xc2\x9b"
        "1m";
    cl.contentDir = SP_SOURCE_DIR "/content";
    cl.frames = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(cl), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no Scene asset \"scenes/No\\u001b]0;pwned\\u0007Such\\u001b[2J\\u009b1m\""),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find_first_of("\x1b\x07"), std::string::npos) << err;
    EXPECT_EQ(err.find("\xc2\x9b"), std::string::npos) << err;
    EXPECT_EQ(err.back(), '\n');
}

TEST(RunMessages, TerminalTextKeepsPrintableTextAndUtf8AsItIs) {
    EXPECT_EQ(TerminalText("Ingame \xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \"x\""),
              "Ingame \xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \"x\"");
    EXPECT_EQ(TerminalText(std::string("a\0b\tc\x7f", 6)), "a\\u0000b\\u0009c\\u007f");
}
