/*
 * Tests LocalHaptics and the HapticsService that picks an implementation from the settings. Each
 * call is noted in the World's SdkCallRecord as pending and gets its outcome in a later frame, so
 * the tests step the driver and compare the record as text. The service test sets its environment
 * variables before it makes the World.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/haptics/HapticsService.h"
#include "platform/sdk/SdkCallRecord.h"
#include "tests/support/ScopedEnv.h"

using namespace eng;

namespace {

// "call:outcome[:error]" of every haptics call, in order.
std::vector<std::string> Record(World& world) {
    std::vector<std::string> out;
    for (const auto& c : world.Service<SdkCallRecord>().CallsOf("haptics")) {
        std::string e = c.call + ":" + SdkOutcomeName(c.outcome);
        // Added only when there is an error, so a success reads "prepare:ok" with no trailing
        // colon.
        if (!c.error.empty()) e += ":" + c.error;
        out.push_back(e);
    }
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(LocalHaptics, PulsesPlayOnceTheGeneratorsArePreparedAndAnswerInTheNextFrame) {
    World world;
    headless::HeadlessDriver driver(world);
    LocalHaptics haptics(world);
    haptics.HeavyImpact();  // nothing prepared yet
    haptics.Prepare();
    haptics.MediumImpact();  // while preparing: plays
    EXPECT_EQ(Record(world), (Lines{"heavy:pending", "prepare:pending", "medium:pending"}));
    EXPECT_FALSE(haptics.Ready());
    driver.Step();
    EXPECT_TRUE(haptics.Ready());
    haptics.SelectionChanged();
    haptics.Release();
    // Release undoes Prepare, so this pulse is refused just like the one made before any Prepare.
    haptics.HeavyImpact();
    driver.Step();
    EXPECT_EQ(Record(world),
              (Lines{"heavy:failed:generators not prepared", "prepare:ok", "medium:ok",
                     "selection:ok", "release:ok", "heavy:failed:generators not prepared"}));
}

TEST(LocalHaptics, ConfiguredFailures) {
    struct Case {
        std::vector<std::string> failing;
        Lines record;
    };
    const std::string set = "set to fail (HAPTICS_LOCAL_FAIL)";
    const Case cases[] = {
        {{"prepare"}, {"prepare:failed:" + set, "heavy:failed:generators not prepared"}},
        {{"Heavy"}, {"prepare:ok", "heavy:failed:" + set}},
        {{"selection", "medium"}, {"prepare:ok", "heavy:ok"}},
    };
    // Every case gets a World of its own, so records do not mix. A failed prepare also makes the
    // pulse fail, but with the reason of an unprepared generator; "Heavy" shows that letter case
    // does not matter; the last case names only calls that are not made, so both succeed.
    for (const Case& c : cases) {
        World world;
        headless::HeadlessDriver driver(world);
        SdkSettings s;
        s.failing = c.failing;
        LocalHaptics haptics(world, s);
        haptics.Prepare();
        driver.Step();
        haptics.HeavyImpact();
        driver.Step();
        EXPECT_EQ(Record(world), c.record) << c.failing[0];
    }
}

TEST(HapticsService, NoHapticsUnlessTheSettingsSaySo) {
    {
        testsupport::ScopedEnv unset("SP_HAPTICS_SDK", nullptr);
        testsupport::ScopedEnv noFile("SP_SETTINGS_FILE", "/nonexistent/settings.json");
        World world;
        auto& service = world.Service<HapticsService>();
        EXPECT_EQ(service.Implementation(), "none");
        EXPECT_FALSE(service.Present());
        // The plugin can be called even when no implementation is present; the call just leaves no
        // record.
        service.Plugin().HeavyImpact();
        EXPECT_TRUE(Record(world).empty());
    }
    testsupport::ScopedEnv local("SP_HAPTICS_SDK", "local");
    testsupport::ScopedEnv frames("SP_HAPTICS_LOCAL_ANSWER_FRAMES", "4");
    World world;
    headless::HeadlessDriver driver(world);
    auto& service = world.Service<HapticsService>();
    ASSERT_NE(service.Local(), nullptr);
    EXPECT_TRUE(service.Present());
    service.Plugin().Prepare();
    // With the answer set to four frames, Prepare is still open after three and done after the
    // fourth.
    driver.Run(3);
    EXPECT_FALSE(service.Local()->Ready());
    driver.Step();
    EXPECT_TRUE(service.Local()->Ready());
}
