// Scene-level tests: the real "Ingame" scene played through the headless session, with the
// real touch ray path, in simulated frames at 60 frames a second.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/InGameRootView.h"
#include "framework/Parameter.h"
#include "framework/ZKAudioManager.h"
#include "framework/ZKGameManager.h"
#include "framework/ZKPopupManager.h"
#include "framework/ZKVibrateManager.h"
#include "harness/RecordedSession.h"
#include "harness/SoakBot.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/InGamePresenter.h"
#include "session/HeadlessSession.h"
#include "tests/support/IngameLevel.h"

using Brisk::SortPuzzle::GlobalInspector;
using Brisk::SortPuzzle::InGameInputManager;
using Brisk::SortPuzzle::InGamePresenter;

namespace {

constexpr double kFrame = 1.0 / 60.0;

using testsupport::BoardOf;

class IngamePlay : public testsupport::IngameLevel {
protected:
    std::vector<int> Ids(int n) {
        std::vector<int> ids;
        for (auto& p : Jar(n).Model()->ContainPieces()) ids.push_back(p->TypeId());
        return ids;
    }
};

}  // namespace

TEST_F(IngamePlay, RandomDealGivesEveryTypeFourTimesAndTheSeedReplaysIt) {
    Start(std::nullopt, 11);
    std::map<int, int> counts;
    int empty = 0;
    std::vector<std::vector<int>> board;
    for (int n = 1; n <= 14; ++n) {
        board.push_back(Ids(n));
        if (Ids(n).empty()) ++empty;
        for (int id : Ids(n)) ++counts[id];
    }
    EXPECT_EQ(empty, 2);
    ASSERT_EQ(counts.size(), 12u);
    for (auto& [id, count] : counts) {
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 12);
        EXPECT_EQ(count, 4) << "type " << id;
    }
    Start(std::nullopt, 11);
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(Ids(n), board[static_cast<size_t>(n - 1)]);
    Start(std::nullopt, 12);
    bool differs = false;
    for (int n = 1; n <= 14; ++n) differs |= Ids(n) != board[static_cast<size_t>(n - 1)];
    EXPECT_TRUE(differs);
}

TEST_F(IngamePlay, LiftRisesToTheWayPointInHalfASecondPerUnit) {
    Start(BoardOf({{1, 2, 3, 4}}));
    PieceView& top = *Root().Pieces[3];
    eng::Vec3 slot = top.Node().Position();
    // Put the way point exactly 1 unit above the top slot: 0.5 s at the default speed of 2.
    Jar(1).PieceMoveWayPoint->SetPosition(slot + eng::Vec3(0, 1, 0));
    Tap(1);
    EXPECT_EQ(Events("lift").size(), 1u);
    session_->Run(14);  // 15 frames = 0.25 s: the symmetric elastic ease is exactly half way
    EXPECT_NEAR(top.Node().Position().y, slot.y + 0.5f, 1e-3f);
    session_->Run(15);  // 30 frames = 0.5 s
    EXPECT_NEAR(glm::distance(top.Node().Position(), slot + eng::Vec3(0, 1, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Presenter().Model()->IsPicking());
    EXPECT_TRUE(Events("landing").empty());  // a lift reports no landing
}

TEST_F(IngamePlay, TappingTheSourceAgainPutsThePieceBackThroughANormalDrop) {
    Start(BoardOf({{1, 2, 3, 4}, {5}}));
    Tap(1);
    Tap(1);
    EXPECT_EQ(Events("drop").size(), 1u);
    EXPECT_EQ(Events("drop")[0]["container"], 1);
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 2, 3, 4}));
    RunSeconds(3);
    ASSERT_EQ(Events("landing").size(), 1u);
    EXPECT_EQ(Events("landing")[0]["container"], 1);
    EXPECT_FALSE(Presenter().Model()->IsPicking());
}

TEST_F(IngamePlay, AFullTargetSendsThePieceHomeAndPublishesNothing) {
    Start(BoardOf({{1, 1, 1, 2}, {2, 2, 2, 2}}));
    Tap(1);
    Tap(2);  // full (and of the lifted type): home
    ASSERT_EQ(Events("home").size(), 1u);
    EXPECT_EQ(Events("home")[0]["container"], 1);
    EXPECT_TRUE(Events("drop").empty());
    EXPECT_TRUE(Events("cleared").empty());
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(Ids(2), (std::vector<int>{2, 2, 2, 2}));
    RunSeconds(2);
    ASSERT_EQ(Events("landing").size(), 1u);
    EXPECT_EQ(Events("landing")[0]["container"], 1);
}

// A jar that starts over its capacity is full once its top is lifted; sending the piece home,
// by a full target or by the jar itself, must put it back into the model, not drop it.
TEST_F(IngamePlay, APieceSentHomeToAJarOverItsCapacityStaysOnTheBoard) {
    session_ = std::make_unique<RecordedSession>(store_, 7, BoardOf({{1, 2, 3, 4}, {5, 5, 5}}));
    World().AddSceneLoadedListener([this](eng::Scene&) {
        World().FindFirstObjectOfType<GlobalInspector>()->MaxPieceCount = 3;
    });
    session_->Load("Ingame");
    session_->Step();
    for (int target : {2, 1}) {
        Tap(1);
        EXPECT_EQ(Ids(1), (std::vector<int>{1, 2, 3}));
        Tap(target);
        EXPECT_EQ(Ids(1), (std::vector<int>{1, 2, 3, 4})) << "home from a tap on jar " << target;
        EXPECT_FALSE(Presenter().Model()->IsPicking());
    }
    EXPECT_EQ(Events("home").size(), 2u);
    RunSeconds(2);
    EXPECT_EQ(Events("landing").size(), 2u);
}

TEST_F(IngamePlay, ClearIsPublishedAtTheTapAndTheJarClosesInThreePointSixSeconds) {
    Start(BoardOf({{1, 1, 1}, {1}, {2, 3}}));
    Tap(2);
    RunSeconds(1);
    Tap(1);
    int64_t tapFrame = FrameCount();
    ASSERT_EQ(Events("cleared").size(), 1u);
    EXPECT_EQ(Events("cleared")[0]["frame"], tapFrame);
    EXPECT_EQ(Events("cleared")[0]["container"], 1);
    EXPECT_TRUE(Events("landing").empty());  // the piece is still on its way

    ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Events("landing").empty(); }, 600));
    double landing = Events("landing")[0]["time"];
    eng::ParticleEffect& confetti = *Jar(1).Confetti();
    eng::SceneNode& jar = Jar(1).Node();
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return confetti.PlayCount() > 0; }, 600));
    EXPECT_NEAR(World().GetTime().time - landing, 0.4, kFrame + 1e-6);
    // The customers have long taken the jar to their balloon (hidden there); its closing
    // effect runs on to the end.
    ASSERT_TRUE(
        session_->Driver().RunUntil([&] { return jar.LocalScale() == eng::Vec3(0, 0, 0); }, 600));
    EXPECT_NEAR(World().GetTime().time - landing, 3.6, 2 * kFrame + 1e-6);
    EXPECT_FALSE(jar.ActiveSelf());
    // The cork closed back into the place the scene gave it.
    EXPECT_TRUE(Jar(1).Cork()->ActiveSelf());
}

TEST_F(IngamePlay, AJarFinishedWhileAnEarlierDropIsStillOnItsWayShrinksOnceItLanded) {
    // The jars nearest to and farthest from jar 1, from the level's own layout.
    Start(BoardOf({}));
    int nearest = 2, farthest = 2;
    auto distance = [&](int n) {
        return glm::distance(Jar(1).Node().Position(), Jar(n).Node().Position());
    };
    for (int n = 2; n <= 14; ++n) {
        if (distance(n) < distance(nearest)) nearest = n;
        if (distance(n) > distance(farthest)) farthest = n;
    }
    Deal deal(14);
    deal[0] = {1, 1};
    deal[static_cast<size_t>(nearest - 1)] = {1};
    deal[static_cast<size_t>(farthest - 1)] = {1};
    Start(deal);
    Tap(farthest);
    GlobalInspector::I()->MovePieceSpeed = 1;  // a slow flight, longer than the closing
    Tap(1);
    GlobalInspector::I()->MovePieceSpeed = 2;
    PieceView& slow = *Root().Pieces[static_cast<size_t>(2 + (farthest < nearest ? 0 : 1))];
    ASSERT_TRUE(slow.IsMoving());
    Tap(nearest);
    Tap(1);  // the short way: lands first and finishes the jar
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Jar(1).IsClosing(); }, 600));
    ASSERT_TRUE(slow.IsMoving()) << "the jar closes while the first drop is still on its way";
    bool shrinking = false;
    for (int f = 0; f < 10 * 60; ++f) {
        session_->Step();
        ASSERT_EQ(SoakBot::CheckBoard(World()), "") << "frame " << f;
        if (!shrinking && Jar(1).Node().LocalScale().x < 1) {
            shrinking = true;
            EXPECT_FALSE(slow.IsMoving()) << "the jar shrinks away only with every piece in it";
        }
    }
    EXPECT_TRUE(shrinking);
    EXPECT_FALSE(slow.IsMoving());
    EXPECT_FALSE(Jar(1).Node().ActiveSelf()) << "it still closes";
}

TEST_F(IngamePlay, ADropCutShortByANewLiftStillLandsOnce) {
    Start(BoardOf({{1, 2}, {3}}));
    Tap(1);
    RunSeconds(1);
    Tap(2);  // drop the 2 onto container 2
    Tap(2);  // lift it again before it lands: the drop completes at once and lands
    ASSERT_EQ(Events("landing").size(), 1u);
    EXPECT_EQ(Events("landing")[0]["container"], 2);
    EXPECT_EQ(Events("landing")[0]["frame"], FrameCount());
    RunSeconds(3);
    EXPECT_EQ(Events("landing").size(), 1u);
    EXPECT_EQ(Events("lift").size(), 2u);
}

TEST_F(IngamePlay, TheClearedLevelShowsThePopupOneSecondAfterTheLanding) {
    Start(BoardOf({{1, 1, 1}, {1}}));
    Tap(2);
    Tap(1);
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Events("popup").empty(); }, 600));
    ASSERT_EQ(Events("landing").size(), 1u);
    ASSERT_EQ(Events("levelClear").size(), 1u);
    EXPECT_EQ(Events("levelClear")[0]["frame"], Events("landing")[0]["frame"]);
    double wait = double(Events("popup")[0]["time"]) - double(Events("landing")[0]["time"]);
    EXPECT_GE(wait, 1.0 - 1e-6);
    EXPECT_LT(wait, 1.0 + kFrame);
    EXPECT_TRUE(session_->Recorder().Report()["clearPopupVisible"]);

    // The next button reloads the level with a fresh board.
    ScriptEvent next;
    next.kind = ScriptEvent::Kind::Button;
    next.button = "Next";
    session_->Inject(next);
    session_->Run(3);
    EXPECT_FALSE(session_->Recorder().Report()["clearPopupVisible"]);
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Ids(2), (std::vector<int>{1}));
}

TEST_F(IngamePlay, TwoQuickFinalDropsAskForThePopupTwice) {
    Start(BoardOf({{1, 1, 1}, {1}, {2, 2, 2}, {2}}));
    Tap(2);
    Tap(1);
    Tap(4);
    Tap(3);  // both drops are in the model before the first piece lands
    RunSeconds(4);
    EXPECT_EQ(Events("landing").size(), 2u);
    EXPECT_EQ(Events("levelClear").size(), 2u);
    EXPECT_EQ(Events("popup").size(), 2u);
}

TEST_F(IngamePlay, SStartsOnceAndRReloadsEvenAfterAClear) {
    Start(BoardOf({{1, 1, 1}, {1}}));
    EXPECT_FALSE(Presenter().IsInitializedView());
    Key(eng::Key::S);
    EXPECT_TRUE(Presenter().IsInitializedView());
    RunSeconds(2);  // the cannon shoots the jars in: a jar waiting under it takes no touch
    Tap(2);
    Tap(1);
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Events("popup").empty(); }, 600));
    InGamePresenter* before = &Presenter();
    Key(eng::Key::R);
    session_->Step();  // the reload takes effect at the start of the next frame
    EXPECT_NE(&Presenter(), before);
    EXPECT_FALSE(Presenter().IsInitializedView());
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 1, 1}));
}

TEST_F(IngamePlay, PersistentSingletonCopiesRemoveThemselvesOnReload) {
    Start(std::nullopt);
    GlobalInspector* inspector = GlobalInspector::I();
    InGameInputManager* input = InGameInputManager::I();
    ASSERT_NE(inspector, nullptr);
    ASSERT_NE(input, nullptr);
    Key(eng::Key::R);
    session_->Run(2);
    EXPECT_EQ(GlobalInspector::I(), inspector);
    EXPECT_EQ(InGameInputManager::I(), input);
    EXPECT_EQ(World().FindObjectsOfType<GlobalInspector>().size(), 1u);
    EXPECT_EQ(World().FindObjectsOfType<InGameInputManager>().size(), 1u);
    // Taps still reach the new level through the surviving input manager.
    Tap(1);
    EXPECT_EQ(Events("lift").size(), 1u);
}

TEST(IngameConfig, ADealThatCannotFillTheContainersIsAConfigurationError) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    // A given seed: the scene's own random deal of 12 x 4 over all fourteen jars.
    RecordedSession session(store, 1);
    // One more container asks for four start slots than the 12 x 4 random deal holds.
    session.World().AddSceneLoadedListener([&](eng::Scene&) {
        auto* root = session.World().FindFirstObjectOfType<InGameRootView>();
        root->Containers.back()->InitPieceIds = {1, 1, 1, 1};
    });
    session.Load("Ingame");
    try {
        session.Step();
        FAIL() << "expected a configuration error";
    } catch (const BoardConfigurationError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Ingame\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("52"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("48"), std::string::npos) << e.what();
    }
}

TEST(IngameConfig, FewerPutPositionsThanStartingPiecesIsAConfigurationError) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store);
    session.World().AddSceneLoadedListener([&](eng::Scene&) {
        auto* root = session.World().FindFirstObjectOfType<InGameRootView>();
        root->ContainerView(0)->PiecePutPositions.pop_back();
    });
    session.Load("Ingame");
    try {
        session.Step();
        FAIL() << "expected a configuration error";
    } catch (const BoardConfigurationError& e) {
        EXPECT_NE(std::string(e.what()).find("4 pieces but has 3 put positions"), std::string::npos)
            << e.what();
    }
}

TEST(IngameConfig, DealsThatDoNotFitTheSceneAreRefused) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    {
        RecordedSession session(store, {}, Deal(15));
        EXPECT_THROW(session.Load("Ingame"), SessionError);
    }
    {
        RecordedSession session(store, {}, Deal{{1, 1, 1, 1, 1}});
        EXPECT_THROW(session.Load("Ingame"), SessionError);
    }
    {
        RecordedSession session(store, {}, Deal{{13}});
        EXPECT_THROW(session.Load("Ingame"), SessionError);
    }
}

TEST_F(IngamePlay, ABoardThatStartsClearOrEmptyTakesNoLiftAndIsClearedAtItsStart) {
    Start(BoardOf({{1, 1, 1, 1}, {2, 2, 2, 2}}));
    Tap(1);
    Tap(3);  // empty
    RunSeconds(2);
    EXPECT_TRUE(Events("lift").empty());
    // Cleared once, in the level start: no landing would ever check it.
    ASSERT_EQ(Events("levelClear").size(), 1u);
    EXPECT_EQ(Events("levelClear")[0]["frame"], 1);
    EXPECT_FALSE(Presenter().Model()->IsPicking());
}

TEST_F(IngamePlay, ShowingTheClearPopupTwiceStillReloadsOncePerClick) {
    Start(BoardOf({{1}}));
    int loads = 0;
    World().AddSceneLoadedListener([&](eng::Scene&) { ++loads; });
    ZKPopupManager::I()->ShowClearPopup();
    session_->Step();
    ZKPopupManager::I()->ShowClearPopup();
    session_->Step();
    ScriptEvent next;
    next.kind = ScriptEvent::Kind::Button;
    next.button = "Next";
    session_->Inject(next);
    session_->Run(3);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(session_->Recorder().Report()["clearPopupVisible"]);
}

TEST_F(IngamePlay, TheStudioManagersServeTheLevelAndSurviveAReload) {
    Start(std::nullopt);
    ZKGameManager* game = ZKGameManager::I();
    ZKAudioManager* audio = ZKAudioManager::I();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(ZKVibrateManager::I(), nullptr);
    ASSERT_NE(Parameter::I(), nullptr);
    ASSERT_NE(audio->SESource(), nullptr);
    ASSERT_NE(audio->BgmSource(), nullptr);
    EXPECT_NE(audio->SESource(), audio->BgmSource());
    // The level starts the shipped music itself; asking for it again does not restart it.
    EXPECT_TRUE(audio->IsBGMPlaying());
    EXPECT_FALSE(audio->PlayBGM("home", true));
    audio->PlaySE("common_button");
    session_->Step();
    EXPECT_TRUE(audio->IsBGMPlaying());
    EXPECT_EQ(session_->Recorder().Report()["sdk"]["attribution"].size(),
              2u);  // client + connect at start

    Key(eng::Key::R);
    session_->Run(2);
    EXPECT_EQ(ZKGameManager::I(), game);
    EXPECT_EQ(ZKAudioManager::I(), audio);
    EXPECT_EQ(World().FindObjectsOfType<ZKAudioManager>().size(), 1u);
    EXPECT_TRUE(audio->IsBGMPlaying());  // the music goes on across the reload
    EXPECT_EQ(session_->Recorder().Report()["sdk"]["attribution"].size(),
              2u);  // the copy does not connect
}

TEST_F(IngamePlay, AJarFinishedDuringTheOpeningLeavesWithItsCandies) {
    // Finished during the cannon's shots: jar 1 has landed, jar 14 still waits under the
    // cannon (the drop puts it in place). When the candies' waves come, the customers have
    // taken the jar to their balloon and it has not shrunk away yet.
    struct Case {
        int jar, from;
        double after;
    };
    for (Case c :
         {Case{1, 2, 0.3}, Case{1, 2, 0.6}, Case{1, 2, 0.9}, Case{1, 2, 1.2}, Case{14, 13, 0.3}}) {
        SCOPED_TRACE("jar " + std::to_string(c.jar) + " after " + std::to_string(c.after));
        Deal deal(14);
        deal[static_cast<size_t>(c.jar - 1)] = {3, 3, 3};
        deal[static_cast<size_t>(c.from - 1)] = {3};
        Start(deal);
        Key(eng::Key::S);
        RunSeconds(c.after);
        Tap(c.from);
        Tap(c.jar);
        for (int f = 0; f < 8 * 60; ++f) {
            session_->Step();
            ASSERT_EQ(SoakBot::CheckBoard(World()), "") << "frame " << f << " after the finish";
        }
    }
}

namespace {

bool ClearPopupShows() {
    ZKPopupManager* popups = ZKPopupManager::I();
    return popups && popups->GetClearPopup() && popups->GetClearPopup()->Node().ActiveInHierarchy();
}

}  // namespace

TEST_F(IngamePlay, ALandingWhileAPieceIsLiftedDoesNotClearTheLevel) {
    // Type 2 fills no jar: the last 1 lands while the 2 is in the hand.
    Start(BoardOf({{1, 1, 1}, {2}, {1}}));
    int clears = 0;
    Presenter().OnClearStarted().Subscribe([&] { ++clears; });
    Tap(3);
    Tap(1);  // the 1 flies to jar 1, which is now clear
    Tap(2);  // the 2 rises while the 1 is still on its way
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Events("landing").empty(); }, 600));
    RunSeconds(2);
    EXPECT_TRUE(Presenter().RulesBoard().IsLifting());
    EXPECT_EQ(clears, 0) << "cleared with a piece in the hand";
    EXPECT_FALSE(ClearPopupShows());
    // Put back, the 2 stays alone: a board that can never be cleared, and is not.
    Tap(2);
    RunSeconds(3);
    EXPECT_EQ(clears, 0);
    EXPECT_FALSE(ClearPopupShows());
    EXPECT_EQ(Presenter().RulesBoard().ToDealText(), "1,1,1,1;2;;;;;;;;;;;;");
}

TEST_F(IngamePlay, ABoardThatStartsClearedShowsTheClearPopupASecondAfterItsStart) {
    for (const Deal& deal : {BoardOf({}), BoardOf({{1, 1, 1, 1}, {}, {2, 2, 2, 2}})}) {
        Start(deal);
        ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Events("popup").empty(); }, 600));
        ASSERT_EQ(Events("levelClear").size(), 1u);
        const double wait =
            double(Events("popup")[0]["time"]) - double(Events("levelClear")[0]["time"]);
        EXPECT_GE(wait, 1.0 - 1e-6);
        EXPECT_LT(wait, 1.0 + kFrame);
        EXPECT_TRUE(ClearPopupShows());
    }
    // A board with a move left waits for it.
    Start(BoardOf({{1, 1, 1}, {1}}));
    RunSeconds(3);
    EXPECT_TRUE(Events("levelClear").empty());
    EXPECT_FALSE(ClearPopupShows());
}

TEST_F(IngamePlay, AJarListedTwiceOnTheBoardIsRefusedByName) {
    session_ = std::make_unique<RecordedSession>(store_, 7, BoardOf({{1, 2}, {2, 1}}));
    World().AddSceneLoadedListener([this](eng::Scene&) {
        InGameRootView& root = Root();
        root.Containers.push_back(root.Containers[0]);
    });
    session_->Load("Ingame");
    try {
        session_->Step();
        ADD_FAILURE() << "a board with one jar in two places was set up";
    } catch (const Brisk::SortPuzzle::BoardConfigurationError& e) {
        EXPECT_STREQ(e.what(),
                     "scene \"Ingame\": InGameRootView.Containers[14] lists container 1 "
                     "(\"Jar1\") again");
    }
}
