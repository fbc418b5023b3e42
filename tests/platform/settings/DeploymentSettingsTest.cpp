// Deployment settings: where a value comes from (environment, settings file), what an
// unusable value reads as, and that a value is never written to the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/core/Log.h"
#include "platform/settings/DeploymentSettings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

using eng::DeploymentSettings;
using testsupport::ScopedEnv;
using testsupport::ScratchDir;

namespace {

// 26 letters and 6 digits make exactly the 32 characters that IsKeyForm accepts.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// A setting with a format check, shaped like the attribution key: 32 upper-case letters and
// digits.
constexpr bool IsKeyForm(std::string_view key) {
    // Length alone is not enough: 31 good characters plus a trailing newline also count 32 and are
    // turned down only by the loop below.
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}
// The name is given bare, as it appears as a key in the settings file; the environment variable
// carries the same name behind SP_.
constexpr eng::DeploymentSetting kAttributionKey{"ATTRIBUTION_API_KEY",
                                                 [](std::string_view v) { return IsKeyForm(v); }};

class DeploymentSettingsTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so Reload happens with both variables already
    // cleared.
    void SetUp() override {
        eng::Log::SetEnabled(true);
        DeploymentSettings::Reload();
    }
    // Settings outlive a single test, so what this one read is dropped before the next. The test
    // body's own ScopedEnv objects are gone by now.
    void TearDown() override { DeploymentSettings::Reload(); }
    ScratchDir dir;
    // nullptr unsets the variable, so a key or file configured on the machine running the tests
    // cannot decide a result.
    ScopedEnv keyEnv{"SP_ATTRIBUTION_API_KEY", nullptr};
    ScopedEnv fileEnv{"SP_SETTINGS_FILE", nullptr};
};

TEST_F(DeploymentSettingsTest, TheEnvironmentWinsOverTheSettingsFile) {
    auto file =
        dir.Write("deploy.json", std::string(R"({"ATTRIBUTION_API_KEY": ")") + kKey + "\"}");
    ScopedEnv f("SP_SETTINGS_FILE", file.c_str());
    EXPECT_EQ(kAttributionKey.Value(), kKey);

    // Reload comes before the variable is set, yet the new value is expected: the lookup belongs
    // to the next read, not to Reload.
    DeploymentSettings::Reload();
    ScopedEnv k("SP_ATTRIBUTION_API_KEY", "ZYXWVUTSRQPONMLKJIHGFEDCBA987654");
    // Reads through the implicit conversion to a string, where the other checks call Value().
    const std::string& key = kAttributionKey;
    EXPECT_EQ(key, "ZYXWVUTSRQPONMLKJIHGFEDCBA987654");

    ::setenv("SP_ATTRIBUTION_API_KEY", "", 1);  // an empty setting falls back to the file
    DeploymentSettings::Reload();
    EXPECT_EQ(kAttributionKey.Value(), kKey);
}

TEST_F(DeploymentSettingsTest, UnusableValuesReadEmptyAndAreReportedOnceWithoutTheValue) {
    struct Case {
        const char* fileText;  // nullptr: no such file
        const char* envValue;
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, nullptr, "cannot be read"},
        {"{broken", nullptr, "not JSON"},
        {"[1]", nullptr, "not a JSON object"},
        {R"({"ATTRIBUTION_API_KEY": 12})", nullptr, "not a string"},
        {R"({"OTHER": "x"})", nullptr, "is not set"},
        {"{}", "abcdefghijklmnopqrstuvwxyz012345", "expected form"},  // lower case
        {"{}", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\n", "expected form"},
        {R"({"ATTRIBUTION_API_KEY": "SHORTKEY"})", nullptr, "expected form"},
    };
    for (const Case& c : cases) {
        // Forgets the previous case's value and also that a problem was already reported; without
        // it later cases would log nothing.
        DeploymentSettings::Reload();
        // s.json is rewritten for each case, while none.json is never created, so its path names
        // no file.
        std::string file = c.fileText ? dir.Write("s.json", c.fileText).string()
                                      : (dir.Path() / "none.json").string();
        ScopedEnv f("SP_SETTINGS_FILE", file.c_str());
        ScopedEnv k("SP_ATTRIBUTION_API_KEY", c.envValue);
        eng::LogCapture capture;
        EXPECT_EQ(kAttributionKey.Value(), "") << c.reason;
        // The second read must give the same answer without adding a log entry; the count of 1
        // below covers both reads.
        EXPECT_EQ(kAttributionKey.Value(), "") << c.reason;
#ifndef NDEBUG
        // Log checks exist only in builds without NDEBUG. ASSERT stops here on a wrong count, so
        // Entries()[0] is not reached on an empty list.
        ASSERT_EQ(capture.Entries().size(), 1u) << c.reason;
        const std::string& line = capture.Entries()[0].text;
        EXPECT_NE(line.find("ATTRIBUTION_API_KEY"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        // A null envValue must not reach find, which needs a valid string.
        if (c.envValue) {
            EXPECT_EQ(line.find(c.envValue), std::string::npos) << line;
        }
        EXPECT_EQ(line.find("SHORTKEY"), std::string::npos) << line;
#endif
    }
}

TEST_F(DeploymentSettingsTest, NamesThatAreNotSettingNamesReadEmpty) {
    // The variable really exists, so an empty result for "a/b" comes from the name being refused,
    // not from a missing value.
    ScopedEnv odd("SP_a/b", "x");
    EXPECT_EQ(DeploymentSettings::Get("a/b"), "");
    EXPECT_EQ(DeploymentSettings::Get(""), "");
}

TEST_F(DeploymentSettingsTest, OptionalSettingsAreQuietWhenAbsentAndReportedWhenUnusable) {
    ScopedEnv absent("SP_HAPTICS_LOCAL_FAIL", nullptr);
    ScopedEnv bad("SP_HAPTICS_LOCAL_ANSWER_FRAMES", "soon");
    // Both checks look for the first character outside the permitted set; "soon" fails isNumber at
    // its first letter.
    auto isWord = [](std::string_view v) {
        return v.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
    };
    auto isNumber = [](std::string_view v) {
        return v.find_first_not_of("0123456789") == std::string_view::npos;
    };
    eng::LogCapture capture;
    EXPECT_EQ(DeploymentSettings::GetOptional("HAPTICS_LOCAL_FAIL", isWord), "");
    EXPECT_EQ(DeploymentSettings::GetOptional("HAPTICS_LOCAL_ANSWER_FRAMES", isNumber), "");
    EXPECT_EQ(DeploymentSettings::GetOptional("HAPTICS_LOCAL_ANSWER_FRAMES", isNumber), "");
#ifndef NDEBUG
    // Three reads give one entry: none for the absent setting, one for the first unusable read,
    // none for its repeat.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_NE(capture.Entries()[0].text.find("HAPTICS_LOCAL_ANSWER_FRAMES"), std::string::npos);
    EXPECT_EQ(capture.Entries()[0].text.find("soon"), std::string::npos);
#endif
}

TEST_F(DeploymentSettingsTest, APipeAsTheSettingsFileIsRefusedWithoutBlockingStartUp) {
    // Reading a FIFO nobody writes to would wait for ever.
    const auto fifo = dir.Path() / "settings.fifo";
    // Must succeed, or the path would name nothing and the read would fail for another reason than
    // being a pipe.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ScopedEnv f("SP_SETTINGS_FILE", fifo.c_str());
    eng::LogCapture capture;
    // No process opens the write end, so a plain blocking open for reading would hang the test
    // here instead of failing it.
    EXPECT_EQ(kAttributionKey.Value(), "");
#ifndef NDEBUG
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_NE(capture.Entries()[0].text.find(
                  "the settings file named by SP_SETTINGS_FILE is not a regular file"),
              std::string::npos)
        << capture.Entries()[0].text;
#endif
}

}  // namespace
