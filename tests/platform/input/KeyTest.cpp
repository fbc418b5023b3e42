/*
 * Checks keys from two sides: the mapping between a Key and its name in both directions, and the
 * down and up edges that input reports as frames pass, including presses that fall between frames.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;

TEST(Keys, EveryKeyHasOneNameThatReadsBackInAnyCase) {
    // The total is 44, so adding a key to the list means changing this sum.
    EXPECT_EQ(AllKeys().size(), 26u + 10u + 4u + 4u);
    std::set<std::string> names;
    for (Key k : AllKeys()) {
        std::string name = KeyName(k);
        ASSERT_FALSE(name.empty()) << static_cast<int>(k);
        // The insert reports false for a name already in the set, which catches two keys sharing
        // one name.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(KeyFromName(name), k) << name;
        std::string lower;
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(KeyFromName(lower), k) << lower;
    }
    // Letter case is ignored but the whole name has to match: both "Spac" and "Spacebar" give
    // None, as do unknown and empty names.
    for (auto [name, key] : {std::pair<const char*, Key>{"S", Key::S},
                             {"r", Key::R},
                             {"7", Key::Digit7},
                             {"Space", Key::Space},
                             {"ESCAPE", Key::Escape},
                             {"Up", Key::Up},
                             {"F13", Key::None},
                             {"", Key::None},
                             {"+", Key::None},
                             {"Spacebar", Key::None},
                             {"Spac", Key::None}})
        EXPECT_EQ(KeyFromName(name), key) << name;
    EXPECT_EQ(KeyName(Key::None), "");
    EXPECT_EQ(KeyName(static_cast<Key>(0x7f)), "");
}

TEST(Keys, AnyKeyPressesForOneFrameAndAPressBetweenFramesIsNotLost) {
    World world;
    headless::HeadlessDriver driver(world);
    for (Key k : AllKeys()) {
        driver.PressKey(k);
        driver.Step();
        EXPECT_TRUE(world.GetInput().GetKeyDown(k)) << KeyName(k);
        driver.Step();
        EXPECT_TRUE(world.GetInput().GetKeyUp(k)) << KeyName(k);
    }
    // A backend sees the key go down and up before the frame latches.
    world.Device().FeedKey(Key::Enter, true);
    // The frame shows the press first and holds the release back until the next one.
    world.Device().FeedKey(Key::Enter, false);
    driver.Step();
    EXPECT_TRUE(world.GetInput().GetKeyDown(Key::Enter));
    EXPECT_TRUE(world.GetInput().GetKey(Key::Enter));
    driver.Step();
    EXPECT_TRUE(world.GetInput().GetKeyUp(Key::Enter));
    EXPECT_FALSE(world.GetInput().GetKey(Key::Enter));
    // The same key pressed in two frames in a row reads down in both.
    driver.PressKey(Key::Left);
    driver.Step();
    // Pressed again before the first release has shown, so this frame reads down and a single up
    // edge follows.
    driver.PressKey(Key::Left);
    driver.Step();
    EXPECT_TRUE(world.GetInput().GetKeyDown(Key::Left));
    driver.Step();
    EXPECT_TRUE(world.GetInput().GetKeyUp(Key::Left));
}
