// The level flow on the shipped level: each stage deals its own board from the ramp on the
// jars it uses, Next moves on to the next stage (and a later process reads it), Restart deals
// the same board again, the ramp is refused when the scene cannot show it, and the HUD keeps
// the coins and the stars.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "framework/GlobalPlayerPrefKey.h"
#include "framework/ZKPopupManager.h"
#include "harness/AutoPlayer.h"
#include "harness/HeadlessRun.h"
#include "levelflow/LevelFlowEvents.h"
#include "levelflow/LevelStage.h"
#include "levelflow/StageHud.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "tests/support/IngameLevel.h"
#include "tests/support/RunSelf.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

namespace {

using Brisk::SortPuzzle::BoardConfigurationError;
using Brisk::SortPuzzle::BoardState;

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The shipped ramp, parsed as the level reads it.
Ramp ShippedRamp() {
    RampParseResult r = ParseRamp(ReadText(SP_SOURCE_DIR "/content/levels/Ramp.json"), {}, "Ramp");
    EXPECT_TRUE(r.ramp) << r.error;
    return r.ramp ? *r.ramp : Ramp{};
}

/// What DealStage gives the stage on a board of four-slot jars.
BoardState ExpectedBoard(int stage) {
    return DealStage(stage, ShippedRamp().ForStage(stage), 4).board;
}

/// Clears every progress key the flow writes, so no test leaks into another.
void ForgetProgress() {
    eng::PrefsStore& prefs = eng::PrefsStore::Default();
    prefs.DeleteKey(GlobalPlayerPrefKey::CurrentStageNum);
    prefs.DeleteKey(GlobalPlayerPrefKey::TotalCoins);
    for (int s = 1; s <= 20; ++s)
        prefs.DeleteKey(GlobalPlayerPrefKey::StageStarsPrefix + std::to_string(s));
}

class LevelFlow : public testsupport::IngameLevel {
protected:
    void SetUp() override { ForgetProgress(); }
    void TearDown() override {
        session_.reset();
        ForgetProgress();
    }

    /// Loads the level as a launch without --seed and --deal does, at `stage` when given, and
    /// records the flow's moments.
    void StartLevel(std::optional<int> stage = {}) {
        session_ = std::make_unique<RecordedSession>(store_);
        if (stage) session_->StartAtStage(*stage);
        session_->Load("Ingame");
        LevelFlowEvents* events = LevelFlowEvents::I();
        ASSERT_NE(events, nullptr);
        auto note = [this](const char* what) {
            return [this, what](int number) {
                moments_.push_back(std::string(what) + " " + std::to_string(number));
            };
        };
        events->OnLevelStarted().Subscribe(note("started"));
        events->OnLevelCleared().Subscribe(note("cleared"));
        events->OnLevelRetried().Subscribe(note("retried"));
        events->OnNextPressed().Subscribe(note("next"));
        session_->Step();
    }
    LevelStage& Stage() { return *World().FindFirstObjectOfType<LevelStage>(); }
    BoardState Board() { return Presenter().RulesBoard(); }

    /// Plays the level to its clear popup with the solver through the touch path.
    void ClearTheLevel() {
        AutoPlayer player(*session_, 12);
        for (int f = 0; f < 60 * 120 && !player.Finished(); ++f) {
            player.BeforeFrame();
            session_->Step();
        }
        ASSERT_TRUE(player.Cleared()) << player.Failure();
        for (int f = 0; f < 60 * 10 && !ClearPopupShows(); ++f) session_->Step();
        ASSERT_TRUE(ClearPopupShows());
    }
    bool ClearPopupShows() {
        ZKPopupManager* popups = ZKPopupManager::I();
        return popups && popups->GetClearPopup() &&
               popups->GetClearPopup()->Node().ActiveInHierarchy();
    }
    std::string Label(const std::string& node) {
        eng::SceneNode* n = World().ActiveScene().Find(node);
        eng::TextLabel* label = n ? n->GetComponent<eng::TextLabel>() : nullptr;
        return label ? label->text : "<no label " + node + ">";
    }

    std::vector<std::string> moments_;
};

TEST_F(LevelFlow, TheFirstStageDealsItsOwnSmallBoardOnCentredJars) {
    StartLevel();
    EXPECT_EQ(Stage().Stage(), 1);
    const RampStage entry = ShippedRamp().ForStage(1);
    ASSERT_EQ(Root().Containers.size(), static_cast<size_t>(entry.Jars()));
    EXPECT_EQ(Board(), ExpectedBoard(1));
    // The jars it does not use are hidden; the used ones stand centred on the screen.
    for (int n = entry.Jars() + 1; n <= 14; ++n) {
        eng::SceneNode* jar = World().ActiveScene().Find("Jar" + std::to_string(n));
        ASSERT_NE(jar, nullptr);
        EXPECT_FALSE(jar->ActiveSelf()) << "Jar" << n;
    }
    float left = 1e9f, right = -1e9f;
    for (int n = 1; n <= entry.Jars(); ++n) {
        const float x = eng::Camera::Main()->WorldToScreenPoint(Jar(n).Node().Position()).x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_NEAR((left + right) / 2, HeadlessSession::kDesignWidth / 2, 2.0f);
    EXPECT_TRUE(Presenter().Model());
    EXPECT_EQ(Label("Header"), "Stage 1");
    EXPECT_EQ(moments_, std::vector<std::string>{"started 1"});
    // No orders on the first stage; the first board has no cannon.
    EXPECT_TRUE(World().FindFirstObjectOfType<PeopleEffectPresenter>()->OrderIds().empty());
    EXPECT_FALSE(World().ActiveScene().Find("Cannon")->ActiveSelf());
}

TEST_F(LevelFlow, AStageShowsTheOrdersAndTheOpeningItsRampEntryNames) {
    const Ramp ramp = ShippedRamp();
    for (int stage : {5, 8, 15}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        StartLevel(stage);
        const RampStage& entry = ramp.ForStage(stage);
        EXPECT_EQ(Root().Containers.size(), static_cast<size_t>(entry.Jars()));
        const auto& orders = World().FindFirstObjectOfType<PeopleEffectPresenter>()->OrderIds();
        EXPECT_EQ(static_cast<int>(orders.size()), entry.orders);
        for (int id : orders) EXPECT_TRUE(id >= 1 && id <= entry.types) << id;
        EXPECT_EQ(World().ActiveScene().Find("Cannon")->ActiveSelf(),
                  entry.opening == RampOpening::Cannon);
        EXPECT_EQ(Root().StartEffectViews().size(), entry.opening == RampOpening::Cannon ? 2u : 1u);
        // The opening plays to the end and leaves every piece in its slot.
        Key(eng::Key::S);
        RunSeconds(12);
        EXPECT_EQ(Board(), ExpectedBoard(stage));
        for (const auto& pair : Root().InitPiecePairsCache())
            for (size_t k = 0; k < pair.Pieces.size(); ++k) {
                auto& jar = static_cast<PieceContainerView&>(*pair.Container);
                EXPECT_LT(glm::length(pair.Pieces[k]->Node().Position() -
                                      jar.PiecePutPositions[k]->Position()),
                          1e-3f);
            }
    }
}

TEST_F(LevelFlow, ClearThenNextPlaysStageTwoWithItsOwnDealAndKeepsCoinsAndStars) {
    StartLevel();
    const BoardState first = Board();
    ClearTheLevel();
    EXPECT_EQ(moments_, (std::vector<std::string>{"started 1", "cleared 1"}));
    RunSeconds(4);  // the last jar's coin arrives; the par's own moves earn three stars
    const int coins = session_->Recorder().Report().at("coins").get<int>();
    EXPECT_EQ(coins, ShippedRamp().ForStage(1).types) << "a coin for every finished jar";
    EXPECT_EQ(StageHud::TotalCoins(eng::PrefsStore::Default()), coins);
    EXPECT_EQ(StageHud::BestStars(eng::PrefsStore::Default(), 1), 3);
    EXPECT_EQ(session_->Recorder().Report().at("stars"), 3);

    PressButton("Next");
    session_->Run(3);
    EXPECT_EQ(moments_,
              (std::vector<std::string>{"started 1", "cleared 1", "next 1", "started 2"}));
    EXPECT_EQ(LevelStage::CurrentStage(), 2);
    EXPECT_EQ(Stage().Stage(), 2);
    EXPECT_EQ(Board(), ExpectedBoard(2));
    EXPECT_NE(Board(), first);
    EXPECT_EQ(Root().Containers.size(), static_cast<size_t>(ShippedRamp().ForStage(2).Jars()));
    EXPECT_EQ(Label("Header"), "Stage 2");
    // The coin counter shows the player's total, carried over.
    EXPECT_EQ(Label("Count"), std::to_string(coins));
    nlohmann::json report = session_->Recorder().Report();
    EXPECT_EQ(report.at("levelStage"), 2);
    EXPECT_EQ(report.at("stage"), 2);
    EXPECT_EQ(report.at("bestStars"), 0);
    EXPECT_EQ(report.at("totalCoins"), coins);
}

TEST_F(LevelFlow, AWorseClearKeepsTheStagesBestStars) {
    eng::PrefsStore::Default().SetInt(GlobalPlayerPrefKey::StageStarsPrefix + std::string("1"), 2);
    StartLevel();
    Key(eng::Key::S);
    RunSeconds(5);
    const int spare = static_cast<int>(Root().Containers.size());
    for (int i = 0; i < 4; ++i) {  // four wasted round trips: eight moves over the par
        Tap(1);
        Tap(spare);
        RunSeconds(1);
        Tap(spare);
        Tap(1);
        RunSeconds(1);
    }
    ClearTheLevel();
    RunSeconds(1);
    nlohmann::json report = session_->Recorder().Report();
    EXPECT_EQ(report.at("stars"), 1) << report.at("moves") << " moves, par " << report.at("par");
    EXPECT_EQ(report.at("bestStars"), 2);
    EXPECT_EQ(StageHud::BestStars(eng::PrefsStore::Default(), 1), 2);
}

TEST_F(LevelFlow, RestartDealsTheSameBoardAndSaysSo) {
    StartLevel(6);
    const BoardState dealt = Board();
    Key(eng::Key::S);
    RunSeconds(4);
    Tap(1);
    Tap(static_cast<int>(Root().Containers.size()));  // onto a spare jar
    RunSeconds(1);
    ASSERT_NE(Board(), dealt);
    Key(eng::Key::R);
    session_->Run(2);
    EXPECT_EQ(Board(), dealt);
    EXPECT_EQ(LevelStage::CurrentStage(), 6);
    EXPECT_EQ(moments_, (std::vector<std::string>{"started 6", "retried 6", "started 6"}));
}

TEST_F(LevelFlow, AGivenDealOrSeedKeepsTheScenesFourteenJars) {
    eng::PrefsStore::Default().SetInt(GlobalPlayerPrefKey::CurrentStageNum, 1);
    Start(testsupport::BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}}));  // --deal (and a seed)
    EXPECT_EQ(Root().Containers.size(), 14u);
    EXPECT_FALSE(Stage().Deal());
    EXPECT_EQ(Board().Stack(0), (std::vector<int>{1, 2, 1, 2}));
    Start(std::nullopt, 9);  // --seed alone: the scene's random deal
    EXPECT_EQ(Root().Containers.size(), 14u);
    EXPECT_FALSE(Stage().Deal());
    EXPECT_EQ(Stage().Stage(), 1);
}

TEST_F(LevelFlow, ARampTheSceneCannotShowIsRefusedNamingFileStageAndField) {
    struct Case {
        const char* entry;
        const char* mustSay;
    };
    const Case cases[] = {
        {R"({"from": 1, "types": 13, "spares": 1, "orders": "off", "opening": "none"})",
         "content/levels/Ramp.json: stage 1: \"types\" 13 is more than the 12 piece looks"},
        {R"({"from": 1, "types": 12, "spares": 3, "orders": "off", "opening": "none"})",
         "content/levels/Ramp.json: stage 1: \"types\" + \"spares\" make 15 jars, more than the "
         "14 the scene holds"},
    };
    for (const Case& c : cases) {
        RampParseResult parsed =
            ParseRamp(std::string(R"({"stages": [)") + c.entry + "]}", {}, "test");
        ASSERT_TRUE(parsed.ramp) << parsed.error;
        auto ramp = std::make_shared<RampAsset>();
        ramp->ramp = *parsed.ramp;
        ramp->displayName = "content/levels/Ramp.json";
        session_ = std::make_unique<RecordedSession>(store_);
        World().AddSceneLoadedListener([this, ramp](eng::Scene&) {
            if (auto* stage = World().FindFirstObjectOfType<LevelStage>()) stage->SetRamp(ramp);
        });
        session_->Load("Ingame");
        try {
            session_->Step();
            ADD_FAILURE() << "expected the ramp refused: " << c.entry;
        } catch (const BoardConfigurationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustSay), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("scene \"Ingame\""), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(LevelFlow, ABannerStripLiftsTheBoardAndTheBottomButtonsEvenMidOpening) {
    // The strip's height is set here, not by a real banner.
    testsupport::ScopedEnv noAds("SP_ADS_ENABLED", "false");
    StartLevel(15);
    auto jarY = [this] {
        return eng::Camera::Main()->WorldToScreenPoint(Jar(14).Node().Position()).y;
    };
    auto undoY = [this] {
        return World().ActiveScene().Find("Undo")->GetComponent<eng::UiRect>()->ScreenRect().y;
    };
    const float jar0 = jarY(), undo0 = undoY();
    LevelFlowEvents::I()->SetReservedBottom(90);  // fits under the buttons already
    session_->Step();
    EXPECT_NEAR(jarY(), jar0, 0.01f);
    // The banner arrives while the cannon shoots the jars in.
    Key(eng::Key::S);
    RunSeconds(0.5);
    LevelFlowEvents::I()->SetReservedBottom(250);
    session_->Step();
    EXPECT_NEAR(undoY() - undo0, 150, 0.5f);
    RunSeconds(8);
    EXPECT_NEAR(jarY() - jar0, 150, 2.0f);
    // Taps still reach the jars where they now show.
    Tap(1);
    EXPECT_EQ(Events("lift").size(), 1u);
    LevelFlowEvents::I()->SetReservedBottom(0);
    session_->Step();
    EXPECT_NEAR(jarY(), jar0, 0.01f);
    EXPECT_NEAR(undoY(), undo0, 0.01f);
}

TEST_F(LevelFlow, StageOnTheCommandLineStartsTheRunThere) {
    std::string error;
    for (const char* bad : {"0", "-1", "abc", "1000001", "2.5"}) {
        EXPECT_FALSE(ParseCommandLine({"--headless", "--scene", "Ingame", "--stage", bad}, error));
        EXPECT_NE(error.find("--stage wants a whole number from 1 to 1000000"), std::string::npos)
            << error;
    }
    EXPECT_FALSE(ParseCommandLine({"--solve", "--deal", "1;1", "--stage", "2"}, error));
    EXPECT_NE(error.find("--stage"), std::string::npos) << error;

    const std::string reportFile = ::testing::TempDir() + "level-flow-stage.json";
    auto cl = ParseCommandLine({"--headless", "--scene", "Ingame", "--stage", "8", "--frames", "2",
                                "--report", reportFile, "--content", SP_SOURCE_DIR "/content"},
                               error);
    ASSERT_TRUE(cl) << error;
    ASSERT_EQ(RunHeadless(*cl), 0);
    nlohmann::json report = nlohmann::json::parse(ReadText(reportFile));
    EXPECT_EQ(report.at("levelStage"), 8);
    EXPECT_EQ(report.at("stage"), 8);
    const RampStage entry = ShippedRamp().ForStage(8);
    EXPECT_EQ(report.at("containers").size(), static_cast<size_t>(entry.Jars()));
    EXPECT_EQ(report.at("stageDeal").at("types"), entry.types);
    EXPECT_EQ(report.at("stageDeal").at("opening"), RampOpeningName(entry.opening));
    EXPECT_EQ(report.at("stars"), 0);
}

TEST_F(LevelFlow, AStoredStageOutOfRangePlaysAndIsStoredAsTheNearestStage) {
    eng::PrefsStore& prefs = eng::PrefsStore::Default();
    prefs.SetInt(GlobalPlayerPrefKey::CurrentStageNum, -5);  // a broken or edited file
    StartLevel();
    EXPECT_EQ(Stage().Stage(), 1);
    EXPECT_EQ(Board(), ExpectedBoard(1));
    EXPECT_EQ(prefs.GetInt(GlobalPlayerPrefKey::CurrentStageNum, 0), 1) << "kept as it was";
    EXPECT_EQ(session_->Recorder().Report().at("stage"), 1);
    // Nothing stores one either (the web page's setStage stores through the same rule).
    for (int bad : {-7, 0, std::numeric_limits<int>::min()}) {
        LevelStage::StoreStage(bad);
        EXPECT_EQ(prefs.GetInt(GlobalPlayerPrefKey::CurrentStageNum, 0), 1) << bad;
    }
    LevelStage::StoreStage(9);
    EXPECT_EQ(LevelStage::CurrentStage(), 9);
}

// The presenter asks the stage for its board: a scene that places the presenter before the
// stage still plays the stage's board on the stage's jars.
TEST_F(LevelFlow, ThePresenterPlaysTheStagesBoardWhicheverComesFirstInTheScene) {
    nlohmann::json doc =
        nlohmann::json::parse(ReadText(SP_SOURCE_DIR "/content/scenes/Ingame.json"));
    auto& nodes = doc.at("nodes");
    auto at = [&](const char* name) {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].at("name") == name) return i;
        ADD_FAILURE() << "no node " << name;
        return size_t{0};
    };
    const size_t stage = at("LevelStage"), presenter = at("InGamePresenter");
    ASSERT_LT(stage, presenter) << "the shipped scene places the stage first";
    std::swap(nodes[stage], nodes[presenter]);
    session_ = std::make_unique<RecordedSession>(store_);
    World().RegisterSceneBuilder("PresenterFirst", [this, doc](eng::World& w, eng::Scene& scene) {
        for (auto& root : eng::BuildSceneDocument(w, doc, "PresenterFirst.json", store_))
            scene.AddRoot(root);
    });
    session_->Load("PresenterFirst");
    session_->Step();
    EXPECT_EQ(Stage().Stage(), 1);
    EXPECT_EQ(Root().Containers.size(), static_cast<size_t>(ShippedRamp().ForStage(1).Jars()));
    EXPECT_EQ(Board(), ExpectedBoard(1));
}

// Two processes on one prefs file (SP_PREFS_FILE): the first clears stage 1 and presses
// Next, the second starts where the first left off. Each writes the board it dealt after that.
void WriteBoardTo(const char* file, const BoardState& board, int stage) {
    std::ofstream(file) << stage << " " << board.ToDealText() << "\n";
}

/// The probes keep what the prefs file holds: that is what they test.
class LevelFlowProbe : public LevelFlow {
protected:
    void SetUp() override {}
    void TearDown() override { session_.reset(); }
};

TEST_F(LevelFlowProbe, DISABLED_ClearAndNext) {
    StartLevel();
    ClearTheLevel();
    PressButton("Next");
    session_->Run(3);
    WriteBoardTo(std::getenv("SP_FLOW_PROBE_OUT"), Board(), Stage().Stage());
}

TEST_F(LevelFlowProbe, DISABLED_Launch) {
    session_ = std::make_unique<RecordedSession>(store_);
    session_->Load("Ingame");
    session_->Step();
    WriteBoardTo(std::getenv("SP_FLOW_PROBE_OUT"), Board(), Stage().Stage());
}

TEST(LevelFlowProcesses, ASecondProcessPlaysTheStageTheFirstReachedWithTheSameBoard) {
    testsupport::ScratchDir dir;
    const auto prefs = dir.Path() / "prefs.json", log = dir.Path() / "probe.log";
    auto run = [&](const char* probe, const char* out) {
        return testsupport::RunSelf(
            probe,
            {"SP_PREFS_FILE=" + prefs.string(), "SP_FLOW_PROBE_OUT=" + (dir.Path() / out).string()},
            {"SP_PREFS_", "SP_FLOW_"}, log);
    };
    ASSERT_EQ(run("LevelFlowProbe.DISABLED_ClearAndNext", "first.txt"), 0) << ReadText(log);
    ASSERT_EQ(run("LevelFlowProbe.DISABLED_Launch", "second.txt"), 0) << ReadText(log);
    const std::string first = ReadText(dir.Path() / "first.txt");
    const std::string second = ReadText(dir.Path() / "second.txt");
    EXPECT_EQ(first, "2 " + ExpectedBoard(2).ToDealText() + "\n");
    EXPECT_EQ(second, first);
}

}  // namespace
