// --autoplay through the real harness entry: the level plays itself to the clear popup with
// the solver, tapping through the touch path, serving the scene's customers in turn, and the
// report carries the moves and the par.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/CommandLine.h"
#include "harness/HeadlessRun.h"

namespace {

nlohmann::json RunAndReadReport(std::vector<std::string> args, int& exitCode) {
    const std::string report = std::string(SP_BINARY_DIR) + "/autoplay-test-report.json";
    args.insert(args.end(), {"--report", report});
    std::string error;
    auto cl = ParseCommandLine(args, error);
    EXPECT_TRUE(cl) << error;
    if (!cl) return {};
    exitCode = RunHeadless(*cl);
    std::ifstream in(report);
    return in ? nlohmann::json::parse(in) : nlohmann::json{};
}

/// The customers' order list of the "Ingame" scene file.
std::vector<int> SceneOrders() {
    std::ifstream in(SP_SOURCE_DIR "/content/scenes/Ingame.json");
    std::vector<int> orders;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
        if (j.is_object() && j.value("type", "") == "PeopleEffectPresenter")
            orders = j["fields"]["_peopleOrderIds"].get<std::vector<int>>();
        if (j.is_structured())
            for (const auto& child : j) visit(child);
    };
    visit(nlohmann::json::parse(in));
    EXPECT_FALSE(orders.empty());
    return orders;
}

}  // namespace

TEST(AutoPlay, TheRandomIngameLevelPlaysItselfToTheClearPopup) {
    for (const char* seed : {"1", "4", "9"}) {
        int code = -1;
        const nlohmann::json r = RunAndReadReport({"--headless", "--scene", "Ingame", "--seed",
                                                   seed, "--autoplay", "--autoplay-interval", "2"},
                                                  code);
        ASSERT_EQ(code, 0) << "seed " << seed;
        EXPECT_TRUE(r["clearPopupVisible"]) << "seed " << seed;
        for (const auto& c : r["containers"]) {
            const bool emptyOrClear = c["ids"].empty() || c["isClear"].get<bool>();
            EXPECT_TRUE(emptyOrClear) << "seed " << seed << ": " << c.dump();
        }
        // Every move is an ordinary lift and drop in the report, and the moves count the drops
        // onto another jar (the autoplayer never puts a piece back).
        int lifts = 0, drops = 0;
        for (const auto& e : r["events"]) {
            lifts += e["type"] == "lift";
            drops += e["type"] == "drop";
        }
        EXPECT_EQ(lifts, drops) << "seed " << seed;
        EXPECT_EQ(r["moves"], drops) << "seed " << seed;
        ASSERT_TRUE(r["par"].is_number()) << "seed " << seed;
        EXPECT_GE(r["moves"], r["par"]) << "seed " << seed;
        EXPECT_TRUE(r["parOptimal"].is_boolean());
        // The customers are served in turn: the jars are finished in the order they want them.
        std::vector<int> finished;
        for (const auto& e : r["events"])
            if (e["type"] == "cleared")
                finished.push_back(r["containers"][e["container"].get<int>() - 1]["ids"][0]);
        EXPECT_EQ(finished, SceneOrders()) << "seed " << seed;
    }
}

TEST(AutoPlay, ItPlaysAFixedDealAndStopsAtTheFramesAskedFor) {
    int code = -1;
    nlohmann::json r =
        RunAndReadReport({"--headless", "--scene", "Ingame", "--deal",
                          "1,2,1,2;2,1,2,1;;;;;;;;;;;;", "--autoplay", "--autoplay-interval", "3"},
                         code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(r["clearPopupVisible"]);
    EXPECT_EQ(r["par"], r["moves"]) << "undisturbed, the autoplayer plays the par's own answer";
    EXPECT_TRUE(r["parOptimal"]);

    r = RunAndReadReport(
        {"--headless", "--scene", "Ingame", "--seed", "2", "--autoplay", "--frames", "30"}, code);
    ASSERT_EQ(code, 0) << "a bounded run is no failure";
    EXPECT_EQ(r["frame"], 30);
    EXPECT_FALSE(r["clearPopupVisible"]);
}

TEST(AutoPlay, ABoardThatCannotBeClearedFailsWithOneLine) {
    int code = -1;
    // Three 1s never fill a jar of four.
    RunAndReadReport(
        {"--headless", "--scene", "Ingame", "--deal", "1,1,1,2;2,2,2;;;;;;;;;;;;", "--autoplay"},
        code);
    EXPECT_EQ(code, 1);
}

TEST(AutoPlay, TheOptionsGoWithAHeadlessRun) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine({"--autoplay"}, error));
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_FALSE(
        ParseCommandLine({"--headless", "--scene", "Ingame", "--autoplay-interval", "5"}, error));
    EXPECT_NE(error.find("goes with --autoplay"), std::string::npos) << error;
    EXPECT_FALSE(ParseCommandLine(
        {"--headless", "--scene", "Ingame", "--autoplay", "--autoplay-interval", "0"}, error));
    auto cl = ParseCommandLine(
        {"--headless", "--scene", "Ingame", "--autoplay", "--autoplay-interval", "7"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->autoplay);
    EXPECT_EQ(cl->autoplayInterval, 7);
}
