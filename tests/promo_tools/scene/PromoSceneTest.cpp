// The Promo scene through the headless session: the real scene file with its fixed deal, the
// scripted finger and the touch pointer, played by the S and O keys at 60 frames a second.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/InGameRootView.h"
#include "framework/ZKGameManager.h"
#include "harness/PlayScript.h"
#include "harness/RecordedSession.h"
#include "harness/SolveCommand.h"
#include "promo_tools/ZKCreativeManager.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/rules/BoardState.h"
#include "puzzle/solver/Solver.h"
#include "session/HeadlessSession.h"

using Brisk::SortPuzzle::BoardState;
using Brisk::SortPuzzle::InGamePresenter;
using Brisk::SortPuzzle::Solve;
using Brisk::SortPuzzle::SolveOptions;
using Brisk::SortPuzzle::SolveResult;
using Brisk::SortPuzzle::SolveStatus;
using Brisk::SortPuzzle::TapAction;

namespace {

nlohmann::json PromoFile() {
    std::ifstream in(SP_SOURCE_DIR "/content/scenes/Promo.json");
    return nlohmann::json::parse(in);
}

/// A node's list under `key` ("components", "children"), empty when it has none.
const nlohmann::json& List(const nlohmann::json& node, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    return node.contains(key) ? node[key] : empty;
}

/// The first component of that type anywhere in the file's node tree.
const nlohmann::json* FindComponent(const nlohmann::json& nodes, const std::string& type) {
    for (const auto& n : nodes) {
        for (const auto& c : List(n, "components"))
            if (c["type"] == type) return &c;
        if (const auto* c = FindComponent(List(n, "children"), type)) return c;
    }
    return nullptr;
}

class PromoScene : public ::testing::Test {
protected:
    void Start(uint64_t seed) {
        session_ = std::make_unique<RecordedSession>(store_, seed);
        World().AddSceneLoadedListener([this](eng::Scene&) { ++loads_; });
        session_->Load("Promo");
        session_->Step();
    }
    eng::World& World() { return session_->World(); }
    InGamePresenter& Presenter() { return *World().FindFirstObjectOfType<InGamePresenter>(); }
    void Key(eng::Key k) {
        session_->Driver().PressKey(k);
        session_->Step();
    }
    size_t Count(const std::string& type) {
        size_t n = 0;
        for (auto& e : session_->Recorder().Events()) n += e["type"] == type;
        return n;
    }

    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
    std::unique_ptr<RecordedSession> session_;
    int loads_ = 0;
};

TEST_F(PromoScene, TheCommandListPlaysTheScenesDealToAClearLevelThroughTheRules) {
    nlohmann::json doc = PromoFile();
    // The jars in board order, and the start list of each.
    const nlohmann::json* root = FindComponent(doc["nodes"], "InGameRootView");
    ASSERT_NE(root, nullptr);
    std::vector<std::vector<int>> stacks;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& nodes) {
        for (const auto& n : nodes) {
            for (const auto& c : List(n, "components"))
                if (c["type"] == "PieceContainerView")
                    stacks.push_back(c["fields"]["InitPieceIds"].get<std::vector<int>>());
            collect(List(n, "children"));
        }
    };
    collect(doc["nodes"]);
    ASSERT_EQ(stacks.size(), (*root)["fields"]["Containers"].size());

    BoardState board(4, stacks);
    const nlohmann::json* pilot = FindComponent(doc["nodes"], "AutoInputPilot");
    ASSERT_NE(pilot, nullptr);
    int taps = 0;
    for (const auto& command : (*pilot)["fields"]["_commandList"]) {
        if (command["Type"] != 0) continue;
        int number = static_cast<int>(command["floatParam"].get<float>());
        auto outcome = board.Tap(number - 1);
        ++taps;
        EXPECT_TRUE(outcome.action == TapAction::Lift || outcome.action == TapAction::Drop)
            << "tap " << taps << " on jar " << number << ": " << TapActionName(outcome.action);
    }
    EXPECT_FALSE(board.IsLifting());
    EXPECT_TRUE(board.IsLevelClear()) << board.ToDealText();
}

TEST_F(PromoScene, SThenOPlaysTheWholeLevelToTheClearPopup) {
    Start(5);
    BoardState start = Presenter().RulesBoard();
    ASSERT_FALSE(start.IsLevelClear());
    session_->Run(10);
    Key(eng::Key::S);
    session_->Run(20);
    Key(eng::Key::O);
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Count("popup") > 0; }, 120 * 60))
        << "no clear popup within two minutes";
    EXPECT_TRUE(Presenter().RulesBoard().IsLevelClear());
    EXPECT_EQ(Count("cleared"), 12u) << "every jar of the deal closed";
    EXPECT_EQ(Count("home"), 0u) << "no tap hit a full jar";
    EXPECT_EQ(loads_, 1);
    // Every customer is served in turn, each jar judged against its own order.
    size_t judged = 0;
    for (auto& e : session_->Recorder().Events()) {
        if (e["type"] != "orderJudged") continue;
        ++judged;
        EXPECT_TRUE(e["success"].get<bool>()) << e.dump();
    }
    EXPECT_EQ(judged, 12u);
}

TEST_F(PromoScene, TheCommittedSolutionIsWhatTheSolverAnswersNow) {
    // tools/promo_solution.json is what `sortpuzzle --solve ... --solve-taps-json` writes for
    // the scene's deal; a change of the solver or the deal must come with a new file.
    std::ifstream in(SP_SOURCE_DIR "/tools/promo_solution.json", std::ios::binary);
    ASSERT_TRUE(in) << "tools/promo_solution.json is missing";
    const std::string committed((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    const nlohmann::json file = nlohmann::json::parse(committed);
    std::string error;
    const auto deal = ParseDeal(file["deal"].get<std::string>(), error);
    ASSERT_TRUE(deal) << error;
    const BoardState board(file["capacity"].get<int>(), *deal);
    SolveOptions options;
    options.order = file["order"].get<std::vector<int>>();
    const SolveResult now = Solve(board, options);
    ASSERT_EQ(now.status, SolveStatus::Solved);
    EXPECT_EQ(committed, SolveTapsJson(board, options.order, now))
        << "write it again: python3 tools/make_promo_scene.py --print-solve-command";

    // The scene plays that deal with those taps (the generator ran after the file changed).
    Start(3);
    EXPECT_EQ(Presenter().RulesBoard(), board);
    const nlohmann::json scene = PromoFile();
    const nlohmann::json* pilot = FindComponent(scene["nodes"], "AutoInputPilot");
    ASSERT_NE(pilot, nullptr);
    std::vector<int> taps;
    for (const auto& c : (*pilot)["fields"]["_commandList"])
        if (c["Type"] == 0) taps.push_back(static_cast<int>(c["floatParam"].get<double>()));
    EXPECT_EQ(taps, file["taps"].get<std::vector<int>>());
}

TEST_F(PromoScene, TheDealIsTheScenesOwnWhateverTheSeedTheStageOrAReload) {
    Start(1);
    const auto deal = Presenter().RulesBoard().Stacks();
    ASSERT_EQ(deal.size(), 14u);
    if (ZKGameManager* manager = ZKGameManager::I()) manager->SetCurrentStageNum(7);
    Key(eng::Key::R);
    session_->Step();
    EXPECT_EQ(loads_, 2);
    EXPECT_EQ(Presenter().RulesBoard().Stacks(), deal);
    Start(987654321);
    EXPECT_EQ(Presenter().RulesBoard().Stacks(), deal);
}

TEST_F(PromoScene, OneRPressReloadsOnceAndThePointerAndTheFingerServeTheNewTake) {
    Start(2);
    ZKCreativeManager* pointer = ZKCreativeManager::I();
    ASSERT_NE(pointer, nullptr);
    Key(eng::Key::S);
    Key(eng::Key::O);
    session_->Run(200);  // mid playback
    size_t lifts = Count("lift");
    ASSERT_GT(lifts, 0u);
    Key(eng::Key::R);  // the presenter and the pointer manager both watch R
    session_->Run(600);
    EXPECT_EQ(loads_, 2);
    EXPECT_EQ(ZKCreativeManager::I(), pointer) << "the persistent manager serves on";
    EXPECT_EQ(World().FindObjectsOfType<ZKCreativeManager>().size(), 1u);
    EXPECT_EQ(Count("lift"), lifts) << "the old playback taps nothing in the new take";

    // The hand follows a touch in the new take.
    session_->Driver().SetMouse(true, {320, 500});
    session_->Step();
    eng::SceneNode* point = World().PersistentScene().Find("TouchPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->ActiveSelf());
    session_->Driver().SetMouse(false, {320, 500});
    session_->Step();

    // And the new take plays from the start on S and O.
    Key(eng::Key::S);
    Key(eng::Key::O);
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Count("lift") > lifts; }, 120));
}

}  // namespace
