/*
 * Checks how a play script's JSON text becomes input events, and which scripts are refused.
 * ParsePlayScript hands back the events sorted by frame, or an empty result with the reason in the
 * caller's error string. Every refusal is therefore tested in two steps: the result must be empty,
 * and the message must say what was wrong.
 */
#include <gtest/gtest.h>

#include "harness/PlayScript.h"

TEST(PlayScript, KeysAreNamedAsTheEngineNamesThem) {
    std::string error;
    auto events = ParsePlayScript(
        R"([{"frame": 3, "key": "Enter"}, {"frame": 1, "key": "S"}, {"frame": 2, "key": "left"},
            {"frame": 2, "key": "9"}])",
        error);
    ASSERT_TRUE(events) << error;
    std::vector<eng::Key> keys;
    // Frames 3, 1, 2, 2 come back as 1, 2, 2, 3, and the two events of frame 2 keep their order in
    // the text: Left, then Digit9.
    for (const auto& e : *events) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<eng::Key>{eng::Key::S, eng::Key::Left, eng::Key::Digit9,
                                           eng::Key::Enter}));

    for (const char* bad : {R"([{"frame": 1, "key": "F1"}])", R"([{"frame": 1, "key": 65}])"}) {
        EXPECT_FALSE(ParsePlayScript(bad, error)) << bad;
        EXPECT_NE(error.find("input event 0: \"key\" must name a key"), std::string::npos) << error;
    }
}

TEST(PlayScript, BackgroundTakesTrueOrFalse) {
    std::string error;
    auto events = ParsePlayScript(
        R"([{"frame": 9, "background": false}, {"frame": 4, "background": true}])", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::Background);
    EXPECT_TRUE((*events)[0].background);
    EXPECT_FALSE((*events)[1].background);
    EXPECT_FALSE(ParsePlayScript(R"([{"frame": 1, "background": "yes"}])", error));
    EXPECT_NE(error.find("\"background\" must be true or false"), std::string::npos) << error;
}

TEST(PlayScript, AFrameAfterTheLastARunMayPlayIsRefusedNamingTheEvent) {
    // A run plays its tail after the last event in int frames: the largest int overflowed it.
    std::string error;
    // The last value is the tight one: 5184001 is one frame past the limit. The accepted script
    // below uses 5184000 itself, so the limit is inclusive.
    for (const char* frame : {"2147483647", "2147483000", "5184001"}) {
        const std::string text =
            std::string(R"([{"frame": 1, "key": "S"}, {"frame": )") + frame + R"(, "key": "S"}])";
        EXPECT_FALSE(ParsePlayScript(text, error)) << frame;
        EXPECT_EQ(error, std::string("input event 1: \"frame\" ") + frame +
                             " is after the last frame a run may play (5184000)");
    }
    auto events = ParsePlayScript(R"([{"frame": 5184000, "tap": 1}])", error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->front().frame, kMaxScriptFrame);
}
