// Built with every log switch on: each entry point writes its line (arguments evaluated once),
// in the colour-tag format of ZKDebug and the plain lines of the other utilities.
#undef DEBUG_ENGINE
#undef DB_LOG
#undef AD_LOG
#undef ZK_DEBUG_LOG
#undef ZK_DEBUG_LOG_WARNING
#undef ZK_DEBUG_LOG_ERROR
#undef DEBUG_DB_LOG
#undef DEBUG_Ad_LOG
#undef ENGINE_DEBUG_LOG
// These have to come before the framework headers, whose macros pick the writing or the empty form
// while being preprocessed. The undefs above keep a value given by the build from clashing with
// them.
#define DEBUG_ENGINE 1
#define DB_LOG 1
#define AD_LOG 1
#define ZK_DEBUG_LOG 1
#define ZK_DEBUG_LOG_WARNING 1
#define ZK_DEBUG_LOG_ERROR 1
#define DEBUG_DB_LOG 1
#define DEBUG_Ad_LOG 1
#define ENGINE_DEBUG_LOG 1

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Debug.h"
#include "framework/ZKAdvancedDebugLog.h"
#include "framework/ZKDebug.h"
#include "platform/scene/SceneNode.h"

using eng::LogLevel;

namespace {

// Counts evaluations: a macro that used its argument twice would push the count above the number
// of Built calls.
int built = 0;
std::string Built(const char* text) {
    ++built;
    return text;
}

// Keeps only the parts of a log entry that the tests compare, in a form that can be written as a
// literal.
struct Line {
    LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};
std::vector<Line> Lines(const eng::LogCapture& c) {
    std::vector<Line> out;
    for (auto& e : c.Entries()) out.push_back({e.level, e.text});
    return out;
}

class ZKLogSwitchesOn : public ::testing::Test {
protected:
    // The last test of this fixture turns the switch off, and the counter is a global, so both are
    // reset before each test.
    void SetUp() override {
        eng::Log::SetEnabled(true);
        built = 0;
    }
    eng::LogCapture capture;
};

// One text without a colour gets black, an error red, a database row maroon, and an ad line olive
// with a prefix. Several values are joined with ", " and get no tag at all: 1, "a", 2.5 becomes
// "1, a, 2.5".
TEST_F(ZKLogSwitchesOn, ZKDebugWritesColourTaggedLines) {
    ZK_LOG(ZKDebug, AdLog, Built("Load-completed"));
    ZK_LOG(ZKDebug, Log, Built("plain"));
    ZK_LOG(ZKDebug, Log, "teal", ZKDebug::Color::Teal);
    ZK_LOG(ZKDebug, LogError, "bad");
    ZK_LOG(ZKDebug, DBLog, "row");
    ZK_LOG(ZKDebug, Log, 1, "a", 2.5);
    ZK_LOG(ZKDebug, Log, "a", "b");
    EXPECT_EQ(built, 2);
    std::vector<Line> expected = {
        {LogLevel::Info, "<color=olive>[AdService] Load-completed</color>"},
        {LogLevel::Info, "<color=black>plain</color>"},
        {LogLevel::Info, "<color=teal>teal</color>"},
        {LogLevel::Error, "<color=red>bad</color>"},
        {LogLevel::Info, "<color=maroon>row</color>"},
        {LogLevel::Info, "1, a, 2.5"},
        {LogLevel::Info, "a, b"},
    };
    EXPECT_EQ(Lines(capture), expected);
}

// The table follows the enumerator values 0 to 17, so inserting or reordering a colour has to be
// matched here. The values 18 and -1 lie just outside and fall back to black.
TEST(ZKDebugColor, EveryNameInLowerCaseAndUnknownValuesReadBlack) {
    const char* names[] = {"black", "blue",      "brown",  "cyan",    "darkblue", "green",
                           "grey",  "lightblue", "lime",   "magenta", "maroon",   "navy",
                           "olive", "orange",    "purple", "red",     "teal",     "yellow"};
    for (int i = 0; i < 18; ++i)
        EXPECT_STREQ(ZKDebug::ColorName(static_cast<ZKDebug::Color>(i)), names[i]);
    EXPECT_STREQ(ZKDebug::ColorName(static_cast<ZKDebug::Color>(18)), "black");
    EXPECT_STREQ(ZKDebug::ColorName(static_cast<ZKDebug::Color>(-1)), "black");
}

// A node passed as context adds its name in parentheses after the text. Unlike in ZKDebug, the
// DBLog and AdLog forms add neither colour nor prefix.
TEST_F(ZKLogSwitchesOn, AdvancedLogWritesPlainLinesWithTheirContext) {
    auto jar = std::make_shared<eng::SceneNode>("Jar3");
    ZK_LOG(ZKAdvancedDebugLog, Log, Built("info"));
    ZK_LOG(ZKAdvancedDebugLog, Log, 42);
    ZK_LOG(ZKAdvancedDebugLog, Log, "with", jar.get());
    ZK_LOG(ZKAdvancedDebugLog, LogWarning, 0.5f);
    ZK_LOG(ZKAdvancedDebugLog, LogError, "err", jar.get());
    ZK_LOG(ZKAdvancedDebugLog, DBLog, "db");
    ZK_LOG(ZKAdvancedDebugLog, AdLog, "ad");
    EXPECT_EQ(built, 1);
    std::vector<Line> expected = {
        {LogLevel::Info, "info"},
        {LogLevel::Info, "42"},
        {LogLevel::Info, "with (context: Jar3)"},
        {LogLevel::Warning, "0.5"},
        {LogLevel::Error, "err (context: Jar3)"},
        {LogLevel::Info, "db"},
        {LogLevel::Info, "ad"},
    };
    EXPECT_EQ(Lines(capture), expected);
}

// The three failed asserts come first, yet the expected list starts with "kept", so a line from
// any of them would shift the whole comparison.
TEST_F(ZKLogSwitchesOn, DebugWrappersFormatAndAssertWritesNothing) {
    auto jar = std::make_shared<eng::SceneNode>("Jar3");
    ZK_LOG(Debug, Assert, false, jar.get());
    ZK_LOG(Debug, Assert, false, "text context");
    ZK_LOG(DebugLog, Assert, false, 7);
    ZK_LOG(Debug, Log, "kept", jar.get());  // the info form drops its context
    ZK_LOG(Debug, LogWarning, "warn", jar.get());
    ZK_LOG(DebugLog, LogError, true);
    // {0} becomes 3 and {1} becomes 10, doubled braces shrink to single ones, and {2} stays as
    // written because only two values are given.
    ZK_LOG(Debug, LogFormat, "stage {0} of {1}, {{literal}}, {2} stays", 3, 10);
    ZK_LOG(DebugLog, LogFormat, jar.get(), "{0}!", "go");
    ZK_LOG(Debug, LogException, std::runtime_error("boom"));
    // In the warning and error forms number 0 is the format text itself, so the values count from
    // 1: {1} is 14 and {2} is 48. The next call shows it too: "only {0}" turns into "only only
    // {0}", and the inserted text is not expanded again.
    ZK_LOG(Debug, LogWarningFormat, jar.get(), "{1} jars, {2} pieces", 14, 48);
    ZK_LOG(Debug, LogErrorFormat, nullptr, "only {0}");
    std::vector<Line> expected = {
        {LogLevel::Info, "kept"},
        {LogLevel::Warning, "warn (context: Jar3)"},
        {LogLevel::Error, "true"},
        {LogLevel::Info, "stage 3 of 10, {literal}, {2} stays"},
        {LogLevel::Info, "go! (context: Jar3)"},
        {LogLevel::Error, "exception: boom"},
        {LogLevel::Warning, "14 jars, 48 pieces (context: Jar3)"},
        {LogLevel::Error, "only only {0}"},
    };
    EXPECT_EQ(Lines(capture), expected);
}

TEST(ZKLogText, NumbersReadBackExactlyAndBrokenPlaceholdersStay) {
    // The float is printed as a float; widened to double first, it would show the digits of its
    // rounding error.
    EXPECT_EQ(ZKLogText::ToText(0.1f), "0.1");
    EXPECT_EQ(ZKLogText::ToText(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(ZKLogText::ToText(static_cast<const char*>(nullptr)), "null");
    // Only {0} has a value. A name, a number without a value, an empty pair and an unclosed brace
    // are copied unchanged.
    EXPECT_EQ(ZKLogText::FillNumbered("{0}{x}{5}{}{0", {"a"}), "a{x}{5}{}{0");
    EXPECT_EQ(ZKLogText::FillNumbered("}}{{", {}), "}{");
}

// The macros are compiled in here, so the silence comes from the run-time switch alone.
TEST_F(ZKLogSwitchesOn, TheEngineLogSwitchSilencesEveryEntryPoint) {
    eng::Log::SetEnabled(false);
    ZK_LOG(ZKDebug, AdLog, "x");
    ZK_LOG(Debug, LogError, "x");
    ZK_LOG(ZKAdvancedDebugLog, LogError, "x");
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
