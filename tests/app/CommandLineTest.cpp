// The command line: bad values and options given to a run they do not go with are refused
// with one line each (tests, docs and scripts grep those lines), and the usage names every
// option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Folds both outcomes of a parse into one string, so a table row compares a single value: the
// error text when no command line comes back, "(accepted)" when one does. A bad value that slips
// through then shows up as "(accepted)" against the expected message. The error string starts
// empty on each call, so no text carries over from an earlier row.
std::string Refusal(const std::vector<std::string>& args) {
    std::string error;
    auto cl = ParseCommandLine(args, error);
    if (cl) return "(accepted)";
    return error;
}

// One table row: the arguments without a program name, and the whole message expected. Messages
// are compared for equality, so a changed comma or limit fails the row.
struct Refused {
    std::vector<std::string> args;
    std::string error;
};

TEST(CommandLine, NumbersWithBlanksOrSignsAreRefusedAsOtherBadNumbers) {
    // The C and C++ number readers, such as strtol and std::stoi, skip leading blanks and take a
    // plus sign, so a parser resting on them alone would read " 5" and "+5" as 5. The message
    // quotes the value as given, tab included. Containers are counted from 1 by the semicolons,
    // empty ones too: in "1;;\t3" the second is empty, so the bad id is in container 3.
    const Refused cases[] = {
        {{"--headless", "--scene", "Ingame", "--seed", " -1"},
         "--seed wants a whole number from 0, not \" -1\""},
        {{"--headless", "--scene", "Ingame", "--seed", " 5"},
         "--seed wants a whole number from 0, not \" 5\""},
        {{"--headless", "--scene", "Ingame", "--seed", "\t5"},
         "--seed wants a whole number from 0, not \"\t5\""},
        {{"--stage", " 5"}, "--stage wants a whole number from 1 to 1000000, not \" 5\""},
        {{"--stage", "+5"}, "--stage wants a whole number from 1 to 1000000, not \"+5\""},
        {{"--frames", " 10"}, "--frames wants a whole number from 0 to 5184000, not \" 10\""},
        {{"--size", " 5x5"}, "--size wants WIDTHxHEIGHT from 1x1 to 8192x8192, not \" 5x5\""},
        {{"--size", "5x 5"}, "--size wants WIDTHxHEIGHT from 1x1 to 8192x8192, not \"5x 5\""},
        {{"--soak", " 3"}, "--soak wants a whole number of taps from 1 to 100000000, not \" 3\""},
        {{"--solve", "--deal", "1;1", "--order", "1, 2"},
         "--order wants type ids from 1 separated by commas, not \"1, 2\""},
        {{"--deal", "+1"}, "--deal: container 1: \"+1\" is not a type id (a whole number from 1)"},
        {{"--deal", "1,1;2, 2;;"},
         "--deal: container 2: \" 2\" is not a type id (a whole number from 1)"},
        {{"--deal", "1;;\t3"},
         "--deal: container 3: \"\t3\" is not a type id (a whole number from 1)"},
    };
    // The bad value is the last argument in every row, so it labels the failure.
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.args), c.error) << c.args.back();
}

TEST(CommandLine, AnEmptyFileOrFolderIsRefusedNotTakenAsNotGiven) {
    // A shell passes an empty argument when a quoted variable is unset. Each option must answer
    // with its own wording, since the run would otherwise go on as if the option had been left
    // out.
    const Refused cases[] = {
        {{"--headless", "--scene", "Ingame", "--report", ""}, "--report needs a file"},
        {{"--screenshot", ""}, "--screenshot needs a PNG file"},
        {{"--headless", "--scene", "Ingame", "--content", ""}, "--content needs a folder"},
        {{"--headless", "--scene", "Ingame", "--input", ""}, "--input needs a file"},
        {{"--solve", "--deal", "1;1", "--solve-taps-json", ""},
         "--solve-taps-json needs a file to write"},
    };
    // The last argument is the empty value here, so the label is the one before it, the option's
    // name. Every row therefore needs at least two arguments.
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.args), c.error) << c.args[c.args.size() - 2];
    // An empty deal is a board of one empty jar, as before.
    std::string error;
    auto cl = ParseCommandLine({"--headless", "--scene", "Ingame", "--deal", ""}, error);
    // An assert, because the next line reads through cl and must not run when parsing failed.
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->deal, "");
}

TEST(CommandLine, OptionsGivenToARunTheyDoNotGoWithAreRefusedWordForWord) {
    const std::string solvePrints =
        "--solve prints its answer: leave out --headless, --screenshot, --input, --frames and "
        "--report";
    const std::string soakAlone =
        "--soak plays the Ingame level by itself: it takes only --seed and --content";
    // Rows carry whatever else their run needs, so that the clash under test is the one reported.
    // For example, --solve with --headless also gets a deal, or the answer could be "--solve needs
    // --deal", and --snapshot-nodes comes with a report, so only the missing --snapshot-frames is
    // left to complain about.
    const Refused cases[] = {
        {{"--order", "1,2"},
         "--order, --optimal, --budget-ms, --capacity and --solve-taps-json go with --solve"},
        {{"--headless", "--scene", "Ingame", "--optimal"},
         "--order, --optimal, --budget-ms, --capacity and --solve-taps-json go with --solve"},
        {{"--solve", "--deal", "1;1", "--headless"}, solvePrints},
        {{"--solve", "--deal", "1;1", "--report", "r.json"}, solvePrints},
        {{"--solve"}, "--solve needs --deal"},
        {{"--solve", "--deal", "1;1", "--stage", "2"}, "--stage plays a level: leave out --solve"},
        {{"--soak", "5", "--scene", "Ingame"}, soakAlone},
        {{"--soak", "5", "--size", "4x4"}, soakAlone},
        {{"--soak", "5", "--snapshot-frames", "1"}, soakAlone},
        {{"--headless", "--scene", "Ingame", "--autoplay-interval", "3"},
         "--autoplay-interval goes with --autoplay"},
        {{"--autoplay"}, "--autoplay plays in --headless runs"},
        {{"--headless", "--scene", "Ingame", "--screenshot", "a.png"},
         "--screenshot draws with the window backend: leave out --headless"},
        {{"--input", "a.json"},
         "--input plays in --headless or --screenshot runs, not in the window"},
        {{"--headless", "--scene", "Ingame", "--report", "r", "--snapshot-nodes", "Jar*"},
         "--snapshot-nodes needs --snapshot-frames"},
        {{"--headless", "--scene", "Ingame", "--snapshot-frames", "1"},
         "--snapshot-frames writes into the report: add --report FILE"},
        {{"--headless", "--scene", "Ingame", "--leave-out", "ui"},
         "--leave-out draws with the window backend: leave out --headless"},
        {{"--screenshot", "a.png", "--unpaced"},
         "--unpaced goes with the window, not a --headless or --screenshot run"},
        {{"--headless"}, "--scene NAME is required"},
        {{"--headless", "--scene"}, "--scene needs a scene name"},
        {{"--bogus"}, "unknown argument \"--bogus\""},
    };
    // Many rows begin with --headless, so the label alone may not single one out; the two messages
    // printed by the comparison do.
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.args), c.error) << c.args.front();
}

TEST(CommandLine, LeaveOutReadsPartNamesAndRefusesOthers) {
    std::string error;
    // A blank after the comma is accepted here, unlike in --order, where "1, 2" is refused. There
    // is no --headless, because both options belong to runs that draw in the window.
    auto cl = ParseCommandLine({"--leave-out", "glass, coins-particles", "--unpaced"}, error);
    ASSERT_TRUE(cl) << error;
    eng::RenderParts want;
    want.Add(eng::RenderPart::Glass);
    want.Add(eng::RenderPart::CoinsParticles);
    EXPECT_TRUE(cl->leaveOut == want);
    EXPECT_TRUE(cl->unpaced);
    EXPECT_TRUE(ParseCommandLine({}, error)->leaveOut.Empty()) << "a player's run draws it all";
    // The message lists the part names in this order, so a part added or renamed in the parser has
    // to be changed here too.
    const std::string names =
        "backdrop, board, glass, candies, customers, coins-particles, ui, materials";
    // Four ways to be wrong: an unknown name, an empty item between two commas, an empty value,
    // and a known name in the wrong case. The message quotes the whole value, so "glass,,ui"
    // appears in full although two of its items are good.
    for (const char* bad : {"jars", "glass,,ui", "", "Glass"})
        EXPECT_EQ(Refusal({"--leave-out", bad}),
                  "--leave-out wants parts of the frame separated by commas (" + names +
                      "), not \"" + bad + "\"")
            << bad;
}

TEST(CommandLine, SnapshotFramesAreCapped) {
    std::string frames;
    // Builds "1,2,...,601", one frame over the cap, with a comma before every number but the
    // first.
    for (int i = 1; i <= 601; ++i) frames += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(
        Refusal({"--headless", "--scene", "Ingame", "--report", "r", "--snapshot-frames", frames}),
        "--snapshot-frames takes at most 600 frames, not 601");
    frames = frames.substr(0, frames.rfind(','));  // 600 frames
    // The list now has 602 items, but 600 and 1 are repeats, leaving 600 different frames. Its
    // acceptance shows that the cap counts distinct frames, not items typed.
    EXPECT_EQ(Refusal({"--headless", "--scene", "Ingame", "--report", "r", "--snapshot-frames",
                       frames + ",600,1"}),
              "(accepted)");
}

TEST(CommandLine, TheUsageNamesEveryOptionAndEachRunsLine) {
    const std::string usage = CommandLineUsage();
    for (const char* option : {"--help",
                               "--headless",
                               "--screenshot FILE.png",
                               "--solve",
                               "--soak TAPS",
                               "--scene NAME",
                               "--size WxH",
                               "--frames N",
                               "--seed N",
                               "--deal",
                               "--input FILE",
                               "--report FILE",
                               "--content DIR",
                               "--stage N",
                               "--autoplay [--autoplay-interval N]",
                               "--order",
                               "--optimal",
                               "--budget-ms N",
                               "--capacity N",
                               "--solve-taps-json FILE",
                               "--snapshot-frames",
                               "--snapshot-nodes",
                               "--leave-out PART[,PART]",
                               "--unpaced"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the usage begins with the text.
    EXPECT_EQ(usage.rfind("usage: sortpuzzle [--scene NAME]", 0), 0u) << usage;
    // The newline closes the pattern, so the soak line must end after --content, in step with the
    // refusal that lets --soak take only --seed and --content.
    EXPECT_NE(usage.find("sortpuzzle --soak TAPS [--seed N] [--content DIR]\n"), std::string::npos)
        << usage;
}

}  // namespace
