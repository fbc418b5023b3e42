/*
 * Checks what the input state shows frame by frame for keys, the mouse and touches, along with the
 * random generator and the log switch. Events given to the driver become visible at the next Step,
 * so each input test alternates between feeding, stepping and reading.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;

TEST(Input, KeyPressIsDownOneFrameThenUp) {
    World world;
    headless::HeadlessDriver driver(world);
    // One call covers press and release: the up edge follows in the second frame without another
    // event.
    driver.PressKey(Key::S);
    driver.Step();
    EXPECT_TRUE(world.GetInput().GetKeyDown(Key::S));
    EXPECT_TRUE(world.GetInput().GetKey(Key::S));
    driver.Step();
    EXPECT_FALSE(world.GetInput().GetKey(Key::S));
    EXPECT_TRUE(world.GetInput().GetKeyUp(Key::S));
    driver.Step();
    EXPECT_FALSE(world.GetInput().GetKeyUp(Key::S));
    EXPECT_EQ(KeyFromName("r"), Key::R);
    EXPECT_EQ(KeyFromName("F13"), Key::None);
}

TEST(Input, DesktopTapIsMouseDownThenUp) {
    World world;
    headless::HeadlessDriver driver(world);
    driver.Tap({100, 200});
    driver.Step();
    EXPECT_TRUE(world.GetInput().GetMouseButton0Down());
    EXPECT_EQ(world.GetInput().PointerPosition(), Vec2(100, 200));
    driver.Step();
    EXPECT_TRUE(world.GetInput().GetMouseButton0Up());
    EXPECT_FALSE(world.GetInput().GetMouseButton0());
}

TEST(Input, DeviceTouchPhasesAdvance) {
    World world;
    headless::HeadlessDriver driver(world);
    driver.SetInputMode(InputMode::Device);
    driver.BeginTouch(0, {5, 6});
    driver.Step();
    ASSERT_EQ(world.GetInput().TouchCount(), 1);
    EXPECT_EQ(world.GetInput().GetTouch(0).phase, TouchPhase::Began);
    // A finger that is held without new events turns from Began to Stationary by itself.
    driver.Step();
    EXPECT_EQ(world.GetInput().GetTouch(0).phase, TouchPhase::Stationary);
    driver.EndTouch(0);
    driver.Step();
    EXPECT_EQ(world.GetInput().GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame, then leaves the list.
    driver.Step();
    EXPECT_EQ(world.GetInput().TouchCount(), 0);
}

TEST(Random, SeedReplaysAndUuidsAreVersion4) {
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 100), b.Range(0, 100));
    // Equal bounds are allowed and give the bound itself.
    EXPECT_EQ(a.Range(5, 5), 5);
    // The fixed 4 is the version digit, and 8, 9, a or b are the hex digits that start with the
    // variant bits 10.
    std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        auto u = a.Uuid4();
        EXPECT_TRUE(std::regex_match(u, uuid)) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 50u);
    for (int i = 0; i < 1000; ++i) {
        float v = a.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

TEST(Log, SwitchOffSilencesEverySink) {
    LogCapture cap;
    Log::Info("one");
    // The switch works across levels, so even an error is dropped, while text captured earlier
    // stays.
    Log::SetEnabled(false);
    Log::Error("two");
    EXPECT_TRUE(cap.Contains("one"));
    EXPECT_FALSE(cap.Contains("two"));
}
