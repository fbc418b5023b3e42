// The ramp file: the shipped ramp, the designer's mistakes each refused with the file, the
// entry and the field named, and the limits of the scene.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "levelflow/Ramp.h"

namespace {

// Wraps the text in a "stages" array. The caller supplies the braces of the entries, so several
// can be passed at once, separated by commas.
std::string Entry(const std::string& fields) {
    return R"({"stages": [)" + fields + "]}";
}

}  // namespace

TEST(Ramp, TheShippedRampGoesFromAGentleStartToTheFullBoard) {
    std::ifstream in(SP_SOURCE_DIR "/content/levels/Ramp.json");
    std::stringstream text;
    text << in.rdbuf();
    // The two limits are the number of piece looks and the number of jars the scene holds. The
    // full board of 12 types and 14 jars meets both exactly, so a ramp may reach a limit without
    // being refused.
    RampParseResult r = ParseRamp(text.str(), {12, 14}, "Ramp.json");
    ASSERT_TRUE(r.ramp) << r.error;
    const RampStage& first = r.ramp->ForStage(1);
    EXPECT_LE(first.types, 4);
    EXPECT_EQ(first.spares, 2);
    const RampStage& full = r.ramp->ForStage(15);
    EXPECT_EQ(full.types, 12);
    EXPECT_EQ(full.Jars(), 14);
    // Past the last entry the full board holds.
    EXPECT_EQ(&r.ramp->ForStage(1000), &full);
    // Never easier from one stage to the next.
    for (int s = 2; s <= 20; ++s)
        EXPECT_GE(r.ramp->ForStage(s).types, r.ramp->ForStage(s - 1).types) << "stage " << s;
}

TEST(Ramp, EntriesHoldUntilTheNextOneAndStagesBelowOneCountAsOne) {
    RampParseResult r =
        ParseRamp(Entry(R"({"from": 1, "types": 3, "spares": 2, "orders": "off", "opening": "none"},
                 {"from": 4, "types": 5, "spares": 1, "orders": 3, "opening": "cannon"})"),
                  {}, "r.json");
    ASSERT_TRUE(r.ramp) << r.error;
    // The entries start at stages 1 and 4. Stage -5 is treated as stage 1, stage 3 still belongs
    // to the first entry, and stage 4 is the first to use the second.
    EXPECT_EQ(r.ramp->ForStage(-5).types, 3);
    EXPECT_EQ(r.ramp->ForStage(3).types, 3);
    // The word "off" is stored as a count of 0, so code that reads the ramp has no separate flag
    // to look at.
    EXPECT_EQ(r.ramp->ForStage(3).orders, 0);
    EXPECT_EQ(r.ramp->ForStage(3).opening, RampOpening::None);
    EXPECT_EQ(r.ramp->ForStage(4).types, 5);
    EXPECT_EQ(r.ramp->ForStage(4).orders, 3);
    EXPECT_EQ(r.ramp->ForStage(4).opening, RampOpening::Cannon);
}

TEST(Ramp, MistakesAreRefusedNamingFileEntryAndField) {
    struct Case {
        const char* text;
        const char* mustSay;
    };
    // A correct entry without its braces. It is parsed at the end as a control, so the refusals
    // above it cannot come from a parser that refuses everything, and it shows that "drop-in" is
    // accepted.
    const std::string ok =
        R"("from": 1, "types": 3, "spares": 2, "orders": 2, "opening": "drop-in")";
    // Entries are numbered from 1 in the messages, and the stage in brackets is the entry's own
    // "from" value. A number written 3.0 is refused although its value is whole, and two entries
    // that both start at stage 1 are refused because "from" must rise.
    const Case cases[] = {
        {"{", "r.json: not valid JSON"},
        {"[]", "a JSON object"},
        {R"({"stages": []})", "at least one entry"},
        {R"({"stage": []})", "unknown key \"stage\""},
        {R"({"stages": [{"from": 2, "types": 3, "spares": 2, "orders": 2, "opening": "none"}]})",
         "entry 1 (stage 2): the first entry must be from stage 1"},
        {R"({"stages": [{"from": 1, "types": 3.0, "spares": 2, "orders": 2, "opening": "none"}]})",
         "entry 1 (stage 1): \"types\" must be a whole number"},
        {R"({"stages": [{"from": 1, "types": 1, "spares": 2, "orders": 0, "opening": "none"}]})",
         "\"types\" must be from 2"},
        {R"({"stages": [{"from": 1, "types": 3, "spares": -1, "orders": 0, "opening": "none"}]})",
         "\"spares\" must be from 0"},
        {R"({"stages": [{"from": 1, "types": 3, "spares": 2, "orders": 4, "opening": "none"}]})",
         "\"orders\" must be from 0 to 3"},
        {R"({"stages": [{"from": 1, "types": 3, "spares": 2, "orders": "on", "opening": "none"}]})",
         "\"orders\" must be a count or \"off\""},
        {R"({"stages": [{"from": 1, "types": 3, "spares": 2, "orders": 1, "opening": "rocket"}]})",
         "\"opening\" must be \"drop-in\", \"cannon\" or \"none\", not \"rocket\""},
        {R"({"stages": [{"from": 1, "types": 3, "spares": 2, "orders": 1}]})", "no \"opening\""},
        {R"({"stages": [{"from": 1, "types": 3, "spares": 2, "orders": 1, "opening": "none", "colour": 1}]})",
         "unknown field \"colour\""},
        {R"({"stages": [{"from": 1, "types": 3, "spares": 2, "orders": 1, "opening": "none"},
                        {"from": 1, "types": 3, "spares": 2, "orders": 1, "opening": "none"}]})",
         "entry 2 (stage 1): \"from\" must be after the previous entry's stage 1"},
    };
    for (const Case& c : cases) {
        RampParseResult r = ParseRamp(c.text, {}, "r.json");
        EXPECT_FALSE(r.ramp) << c.text;
        EXPECT_NE(r.error.find(c.mustSay), std::string::npos) << r.error;
        // rfind with start position 0 can match at the front alone, so this checks that the
        // message begins with the file name.
        EXPECT_EQ(r.error.rfind("r.json: ", 0), 0u) << r.error;
    }
    EXPECT_TRUE(ParseRamp(Entry("{" + ok + "}"), {}, "r.json").ramp);
}

TEST(Ramp, ARampAskingForMoreThanTheSceneShowsIsRefused) {
    const std::string text =
        Entry(R"({"from": 1, "types": 3, "spares": 2, "orders": "off", "opening": "none"},
                 {"from": 9, "types": 13, "spares": 2, "orders": "off", "opening": "none"})");
    // Stage 9 asks for 13 types and 13 + 2 = 15 jars. With 12 looks and 20 jars allowed, the looks
    // alone are too few, so the message can be compared in full.
    RampParseResult looks = ParseRamp(text, {12, 20}, "r.json");
    EXPECT_FALSE(looks.ramp);
    EXPECT_EQ(looks.error, "r.json: stage 9: \"types\" 13 is more than the 12 piece looks");
    // Now the looks suffice and 15 jars exceed 14, which brings out the other message.
    RampParseResult jars = ParseRamp(text, {20, 14}, "r.json");
    EXPECT_FALSE(jars.ramp);
    EXPECT_EQ(
        jars.error,
        "r.json: stage 9: \"types\" + \"spares\" make 15 jars, more than the 14 the scene holds");
    // Limits of exactly 13 and 15 accept the same text, so the comparison is "more than", not "as
    // many as".
    EXPECT_TRUE(ParseRamp(text, {13, 15}, "r.json").ramp);
}
