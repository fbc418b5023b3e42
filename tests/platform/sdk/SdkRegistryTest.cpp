/*
 * Registers makers for a small interface with a World's SdkRegistry and checks which
 * implementation a setting string selects, and how the same SDK's failure and delay settings are
 * parsed. The environment variable is set first, then the World is built and makers are
 * registered, and Make comes last, because Make chooses from what is set and registered by then. A
 * string that cannot be used falls back to the default with a warning, while a maker registered
 * for another interface throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkRegistry.h"
#include "tests/support/ScopedEnv.h"

using namespace eng;
using testsupport::ScopedEnv;

namespace {

struct Api {
    virtual ~Api() = default;
    virtual std::string Name() const = 0;
};
struct Named final : Api {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    std::string name;
};
struct OtherApi {
    virtual ~OtherApi() = default;
};

// The second string is the stem of the setting names, as in SP_TESTSDK_SDK and
// SP_TESTSDK_LOCAL_FAIL. The last two values are the fallbacks: the local implementation, and an
// answer delay of 4 frames.
constexpr SdkInfo kTestSdk{"test", "TESTSDK", SdkSettings::kLocal, 4};

SdkRegistry::Maker<Api> MakerOf(std::string name) {
    // The name is captured by value, so the maker stays usable after this function has returned.
    return [name](World&, const SdkSettings&) { return std::make_shared<Named>(name); };
}

SdkRegistry::Made<Api> Make(World& world) {
    return world.Service<SdkRegistry>().Make<Api>(
        kTestSdk,
        {{SdkSettings::kLocal, MakerOf("stand-in")}, {SdkSettings::kNone, MakerOf("absent")}});
}

}  // namespace

TEST(SdkRegistry, TheDeploymentSettingsChooseTheImplementation) {
    struct Case {
        const char* setting;  // SP_TESTSDK_SDK; nullptr: not set
        const char* runs;
        bool warns;
    };
    const Case cases[] =
        {
            {nullptr, "stand-in", false},     {"local", "stand-in", false},
            {"none", "absent", false},        {"vendor", "vendor", false},
            {"missing", "stand-in", true},     // names nothing: the default
            {"Not A Name", "stand-in", true},  // wrong form: the default
            {"broken", "stand-in", true},      // its maker gives nothing
        };
    for (const Case& c : cases) {
        ScopedEnv env("SP_TESTSDK_SDK", c.setting);
        World world;
        world.Service<SdkRegistry>().Register<Api>("test", "vendor", MakerOf("vendor"));
        world.Service<SdkRegistry>().Register<Api>(
            "test", "broken", [](World&, const SdkSettings&) { return nullptr; });
        // Capturing starts after the registrations, so the count below covers what Make logs.
        LogCapture capture;
        auto made = Make(world);
        const char* what = c.setting ? c.setting : "(not set)";
        EXPECT_EQ(made.sdk->Name(), c.runs) << what;
        // runs is a const char*, so it is compared with a std::string to compare text and not
        // pointers.
        EXPECT_EQ(made.implementation, c.runs == std::string("stand-in") ? "local"
                                       : c.runs == std::string("absent") ? "none"
                                                                         : "vendor")
            << what;
#ifndef NDEBUG
        ASSERT_EQ(capture.Entries().size(), c.warns ? 1u : 0u) << what;
        if (c.warns) {
            EXPECT_NE(capture.Entries()[0].text.find("TESTSDK_SDK"), std::string::npos) << what;
            // The row with a null setting does not warn, so find is not given a null pointer here.
            EXPECT_EQ(capture.Entries()[0].text.find(c.setting), std::string::npos)
                << what;  // no value
        }
#endif
    }
}

TEST(SdkRegistry, ANameRegisteredWithAnotherInterfaceIsAProgrammingError) {
    ScopedEnv env("SP_TESTSDK_SDK", "vendor");
    World world;
    world.Service<SdkRegistry>().Register<OtherApi>(
        "test", "vendor", [](World&, const SdkSettings&) { return std::make_shared<OtherApi>(); });
    // This must not fall back to the default as an unknown name does: the name exists, but its
    // maker gives an OtherApi.
    EXPECT_THROW(Make(world), std::logic_error);
    EXPECT_EQ(world.Service<SdkRegistry>().Registered("test"), std::vector<std::string>{"vendor"});
}

TEST(SdkSettings, TheStandInsFailuresAndDelayComeFromTheSettings) {
    struct Case {
        const char* fail;    // SP_TESTSDK_LOCAL_FAIL
        const char* frames;  // SP_TESTSDK_LOCAL_ANSWER_FRAMES
        std::vector<std::string> failing;
        int answerFrames;
    };
    // The accepted delays run from 1 to 3600: 0, 3601 and -1 give the default 4. One bad part
    // voids the whole failure list, so "Connect," yields no names rather than Connect.
    const Case cases[] = {
        {nullptr, nullptr, {}, 4},  // the SDK's defaults
        {"Connect", "1", {"Connect"}, 1}, {"prepare,HEAVY", "3600", {"prepare", "HEAVY"}, 3600},
        {"*", "12", {"*"}, 12},           {"Connect,", "0", {}, 4},  // wrong forms read as not set
        {"Con nect", "3601", {}, 4},      {",", "-1", {}, 4},
    };
    for (const Case& c : cases) {
        ScopedEnv fail("SP_TESTSDK_LOCAL_FAIL", c.fail);
        ScopedEnv frames("SP_TESTSDK_LOCAL_ANSWER_FRAMES", c.frames);
        LogCapture quiet;
        SdkSettings s = SdkSettings::Read(kTestSdk);
        EXPECT_EQ(s.failing, c.failing) << (c.fail ? c.fail : "-");
        EXPECT_EQ(s.answerFrames, c.answerFrames) << (c.frames ? c.frames : "-");
    }
    SdkSettings s;
    s.failing = {"prepare", "HEAVY"};
    // Names match whole and without regard to case: "Prepare" matches "prepare", but "prepar" does
    // not. A "*" entry matches whatever is asked.
    EXPECT_TRUE(s.Fails("Prepare"));
    EXPECT_TRUE(s.Fails("heavy"));
    EXPECT_FALSE(s.Fails("medium"));
    EXPECT_FALSE(s.Fails("prepar"));
    s.failing = {"*"};
    EXPECT_TRUE(s.Fails("anything"));
}
