// The QA report's node snapshots: the command-line options, the globs over node paths and
// names, and the snapshots and container paths of a real run of the level.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "harness/NodeSnapshot.h"
#include "harness/RecordedSession.h"
#include "session/HeadlessSession.h"

namespace {

// An empty result means the arguments were refused. The caller passes the error string in, so that
// it can check the message as well.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string& error) {
    return ParseCommandLine(args, error);
}

}  // namespace

TEST(SnapshotOptions, FramesAndGlobsAreReadAndBadOnesRefused) {
    std::string error;
    auto cl = Parse({"--headless", "--scene", "Ingame", "--report", "r.json", "--snapshot-frames",
                     "60,1,30", "--snapshot-nodes", "Cannon, Jar*,Board/Jar?"},
                    error);
    ASSERT_TRUE(cl) << error;
    // The frames keep the order they were typed in, 60, 1, 30. Sorting is not the parser's work.
    EXPECT_EQ(cl->snapshotFrames, (std::vector<int64_t>{60, 1, 30}));
    // The blank after the first comma is dropped: "Cannon, Jar*" gives "Jar*", not " Jar*". A glob
    // may also hold a slash, as "Board/Jar?" does.
    EXPECT_EQ(cl->snapshotNodes, (std::vector<std::string>{"Cannon", "Jar*", "Board/Jar?"}));
    EXPECT_EQ(cl->reportFile, "r.json") << "the other options are kept";

    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // An empty item, as in "1,,2", spoils the whole frame list. A glob list of only blanks and a
    // comma is refused too, since no glob is left after trimming.
    const Bad bad[] = {
        {{"--snapshot-frames", "0", "--report", "r"}, "frame numbers from 1"},
        {{"--snapshot-frames", "1,,2", "--report", "r"}, "frame numbers from 1"},
        {{"--snapshot-frames", "x", "--report", "r"}, "frame numbers from 1"},
        {{"--snapshot-frames", "-3", "--report", "r"}, "frame numbers from 1"},
        {{"--snapshot-frames", "5"}, "add --report"},
        {{"--snapshot-nodes", "Jar*", "--report", "r"}, "needs --snapshot-frames"},
        {{"--snapshot-frames", "5", "--snapshot-nodes", " , ", "--report", "r"},
         "globs separated by commas"},
        {{"--snapshot-nodes"}, "needs node names"},
    };
    for (const Bad& b : bad) {
        // These arguments start a plain headless run, so the refusal comes from the snapshot
        // options added after them.
        std::vector<std::string> args = {"--headless", "--scene", "Ingame"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        // Without this, the message left by the case before could satisfy the search below.
        error.clear();
        EXPECT_FALSE(Parse(args, error)) << b.says;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST(SnapshotOptions, GlobsMatchWithinOneNameOfAPath) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // A star may stand for nothing ("Jar*" takes "Jar"), a question mark for exactly one
    // character, and neither crosses a slash. The pattern has to cover the whole text, so "Piece"
    // misses "Piece1". "*1" against "Piece11" needs a second try: the star first stops before the
    // earlier 1, which leaves a 1 over, and must then grow to "Piece1".
    const Case cases[] = {
        {"Jar*", "Jar12", true},
        {"Jar*", "Jar", true},
        {"Jar?", "Jar1", true},
        {"Jar?", "Jar12", false},
        {"*", "Cannon", true},
        {"*", "Board/Jar1", false},
        {"Board/*", "Board/Jar1", true},
        {"Board/*", "Board/Jar1/Cork", false},
        {"*/Cork", "Jar1/Cork", true},
        {"Jar*Cork", "Jar1/Cork", false},
        {"?", "/", false},
        {"Piece", "Piece1", false},
        {"*1", "Piece11", true},
        {"", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbY", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NodeSnapshot::GlobMatch(c.pattern, c.text), c.match)
            << c.pattern << " ~ " << c.text;
}

// A run of the level with snapshots: the cannon and the jars at the frames asked for, stamped
// with frame and time; every container names its node and the pieces it holds.
TEST(QaReport, SnapshotsShowTheChosenNodesAtTheChosenFrames) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store, 3);
    // The frames are given out of order on purpose, as the report lists snapshots by frame.
    // "Jar1?" needs one more character after the 1, so it takes Jar10 to Jar14 but not Jar1. A
    // glob without a slash is tried on the node's name, which is how "Piece1" finds
    // Board/Jar1/Piece1.
    session.Recorder().SetSnapshots({30, 1}, {"Cannon", "Jar1?", "Board/Jar3", "Piece1"});
    session.Load("Ingame");
    session.Step();  // frame 1: the board is placed and the openings set up
    session.Driver().PressKey(eng::Key::S);
    // With the step above this makes 40 frames, enough to pass frame 30. The key is pressed after
    // frame 1, so the first snapshot shows the board before the launch.
    session.Run(39);
    nlohmann::json report = session.Recorder().Report();

    ASSERT_EQ(report["snapshots"].size(), 2u);
    const nlohmann::json& first = report["snapshots"][0];
    EXPECT_EQ(first["frame"], 1);
    EXPECT_NEAR(double(first["time"]), 1.0 / 60, 1e-9);
    std::vector<std::string> paths;
    for (const auto& n : first["nodes"]) paths.push_back(n["path"]);
    // Tree order; before the launch the cannon holds every piece inside its jar.
    EXPECT_EQ(paths, (std::vector<std::string>{"Board/Jar1/Piece1", "Board/Jar3", "Board/Jar10",
                                               "Board/Jar11", "Board/Jar12", "Board/Jar13",
                                               "Board/Jar14", "Cannon"}));
    // Index 7 is the last of the eight paths checked above, the cannon.
    const nlohmann::json& cannon = first["nodes"][7];
    EXPECT_EQ(cannon["active"], true);
    EXPECT_EQ(cannon["position"], (nlohmann::json{2.4, -1.9, -1.2}));
    EXPECT_EQ(cannon["rotation"], (nlohmann::json{270.0, 0.0, 0.0}));
    EXPECT_EQ(cannon["scale"], (nlohmann::json{1.0, 1.0, 1.0}));

    const nlohmann::json& later = report["snapshots"][1];
    EXPECT_EQ(later["frame"], 30);
    EXPECT_NEAR(double(later["time"]), 0.5, 1e-9);
    // Keyed by path so that the checks don't hang on positions in the list. A path that is absent
    // reads as null and fails the comparison.
    std::map<std::string, nlohmann::json> scaleAt30;
    for (const auto& n : later["nodes"]) scaleAt30[n["path"]] = n["scale"];
    EXPECT_EQ(scaleAt30["Board/Jar14"], (nlohmann::json{0.0, 0.0, 0.0}))
        << "still waiting under the cannon";
    EXPECT_EQ(scaleAt30["Board/Jar3"], (nlohmann::json{1.0, 1.0, 1.0})) << "shot in";

    ASSERT_EQ(report["containers"].size(), 14u);
    EXPECT_EQ(report["containers"][0]["node"], "Board/Jar1");
    EXPECT_EQ(report["containers"][0]["pieces"],
              (nlohmann::json{"Piece1", "Piece2", "Piece3", "Piece4"}));
    // An empty jar gives an empty array, not null, so a reader can loop over it without a special
    // case.
    EXPECT_EQ(report["containers"][13]["pieces"], nlohmann::json::array());
    EXPECT_TRUE(report["containers"][0].contains("ids")) << "the old fields stay";
}

TEST(QaReport, SnapshotsStopAtTheNodeCapAndTheReportSaysFromWhichFrame) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store, 3);
    // Fourteen jars a frame: frames 1 and 2 fit in 30 nodes, frame 3 would not.
    session.Recorder().SetSnapshots({1, 2, 3, 4}, {"Board/Jar*"}, 30);
    session.Load("Ingame");
    ::testing::internal::CaptureStderr();
    session.Run(5);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const nlohmann::json report = session.Recorder().Report();
    // Frames 1 and 2 take 14 + 14 = 28 nodes, and a third would make 42. A frame is kept whole or
    // left out: the two places still free under the cap are not filled with part of frame 3.
    ASSERT_EQ(report["snapshots"].size(), 2u);
    EXPECT_EQ(report["snapshots"][1]["nodes"].size(), 14u);
    const std::string reason =
        "the snapshots would hold more than 30 nodes: the ones from frame 3 on are left out "
        "(name fewer frames or nodes)";
    // The entry names the first frame left out. The same reason also goes to stderr, so a person
    // at the terminal sees it without opening the report.
    EXPECT_EQ(report["snapshotsCut"], (nlohmann::json{{"frame", 3}, {"reason", reason}}));
    EXPECT_NE(err.find("sortpuzzle: " + reason + "\n"), std::string::npos) << err;
}
