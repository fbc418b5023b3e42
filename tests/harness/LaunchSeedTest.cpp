// Launches of the headless game through the app's own command line and entry point, with the
// boards read back from their QA reports: where a launch's random deal comes from.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "framework/GlobalPlayerPrefKey.h"
#include "harness/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"

namespace {

struct Launch {
    nlohmann::json report;
    std::vector<std::vector<int>> board;  ///< each container's ids, bottom to top
};

/// Runs `sortpuzzle --headless --scene Ingame --frames 2 --report FILE` plus `extra`.
Launch RunGame(const std::string& name, std::vector<std::string> extra = {}) {
    std::string reportFile = ::testing::TempDir() + "launch-seed-" + name + ".json";
    std::vector<std::string> args = {"--headless", "--scene",   "Ingame",
                                     "--frames",   "2",         "--report",
                                     reportFile,   "--content", SP_SOURCE_DIR "/content"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto cl = ParseCommandLine(args, error);
    EXPECT_TRUE(cl) << error;
    Launch launch;
    if (!cl) return launch;
    // As at the start of a process: the game manager switches the log off a frame in.
    eng::Log::SetEnabled(true);
    EXPECT_EQ(RunHeadless(*cl), 0);
    std::ifstream in(reportFile);
    launch.report = nlohmann::json::parse(in);
    for (const auto& c : launch.report.at("containers"))
        launch.board.push_back(c.at("ids").get<std::vector<int>>());
    return launch;
}

bool Dealt(const Launch& l) {
    size_t pieces = 0;
    for (const auto& ids : l.board) pieces += ids.size();
    return l.board.size() == 14 && pieces == 48;
}

}  // namespace

TEST(LaunchSeed, LaunchesWithoutASeedDealTheStagesBoardAndTheReportedSeedReplaysTheScenesDeal) {
    // The level's board comes from its stage, the same on every launch; the launch still
    // draws a seed for the World's random source and names it.
    Launch first = RunGame("first", {"--stage", "1"});
    Launch second = RunGame("second", {"--stage", "1"});
    eng::PrefsStore::Default().DeleteKey(GlobalPlayerPrefKey::CurrentStageNum);
    EXPECT_EQ(first.board, second.board);
    EXPECT_EQ(first.report.at("levelStage"), 1);
    EXPECT_FALSE(first.report.at("stageDeal").is_null());
    EXPECT_LT(first.board.size(), 14u) << "stage 1 plays a smaller board";
    ASSERT_TRUE(first.report.at("seed").is_number_unsigned());
    EXPECT_NE(first.report["seed"], second.report["seed"]);
    // Drawn seeds read back exactly in JSON readers that hold numbers as doubles.
    EXPECT_LT(first.report["seed"].get<uint64_t>(), 1ULL << 53);

    // The seed a launch reports deals the scene's own random board, the same again each time.
    std::string seed = std::to_string(first.report["seed"].get<uint64_t>());
    Launch replay = RunGame("replay", {"--seed", seed});
    Launch again = RunGame("again", {"--seed", seed});
    EXPECT_TRUE(Dealt(replay));
    EXPECT_EQ(replay.board, again.board);
    EXPECT_TRUE(replay.report.at("stageDeal").is_null());
}

TEST(LaunchSeed, AGivenSeedDealsTheSameBoardAndIsNamedInTheLogAndTheReport) {
    eng::LogCapture log;
    Launch a = RunGame("given-a", {"--seed", "42"});
    EXPECT_TRUE(log.Contains("random seed 42 (given)"));
    Launch b = RunGame("given-b", {"--seed", "42"});
    ASSERT_TRUE(Dealt(a));
    EXPECT_EQ(a.board, b.board);
    EXPECT_EQ(a.report.at("seed"), 42u);
    EXPECT_NE(RunGame("given-c", {"--seed", "43"}).board, a.board);
}

TEST(LaunchSeed, ALaunchWithoutASeedLogsTheOneItDrew) {
    eng::LogCapture log;
    Launch l = RunGame("drawn");
    std::string seed = std::to_string(l.report.at("seed").get<uint64_t>());
    EXPECT_TRUE(log.Contains("random seed " + seed +
                             " (from the system; the board is the stage's own "
                             "deal, while --seed " +
                             seed + " deals the scene's random board"));
}
