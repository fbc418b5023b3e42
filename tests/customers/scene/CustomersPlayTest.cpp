// Scene-level tests of the customers, their orders and the coins: the real "Ingame" scene
// played through the headless session at 60 frames a second, with fixed deals. Order 0 of
// the scene wants type 3, order 1 type 8, order 2 type 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/InGameRootView.h"
#include "customers/CoinCounter.h"
#include "customers/CoinEffectView.h"
#include "customers/PeopleAnimationEffectView.h"
#include "customers/PeopleEffectPresenter.h"
#include "customers/SpeechBalloon.h"
#include "harness/RecordedSession.h"
#include "harness/SoakBot.h"
#include "platform/render/Camera.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/InGamePresenter.h"
#include "session/HeadlessSession.h"
#include "tests/support/IngameLevel.h"
#include "tests/support/SceneFields.h"

using Brisk::SortPuzzle::GlobalInspector;
using Brisk::SortPuzzle::InGamePresenter;
using Brisk::SortPuzzle::PieceContainerModelPtr;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kOneFrame = kFrame + 1e-6;
constexpr double kTwoFrames = 2 * kFrame + 1e-6;

using testsupport::BoardOf;

class CustomersPlay : public testsupport::IngameLevel {
protected:
    /// Loads the level with `deal`; `fast` makes the pieces fly at 40 units a second, so a
    /// drop lands within a few frames and the customers' timings stand alone. `orders`
    /// replaces the scene's order list before the first frame.
    void Start(Deal deal, bool fast = true, std::optional<std::vector<int>> orders = {}) {
        session_ = std::make_unique<RecordedSession>(store_, 7, std::move(deal));
        if (fast)
            World().AddSceneLoadedListener([](eng::Scene&) {
                GlobalInspector::I()->MovePieceSpeed = 40;
                GlobalInspector::I()->PickOrPutPieceSpeed = 40;
            });
        session_->Load("Ingame");
        if (orders)
            SetSceneFields(Orders(), nlohmann::json::object({{"_peopleOrderIds", *orders}}));
        session_->Step();
    }
    PeopleEffectPresenter& Orders() {
        return *World().FindFirstObjectOfType<PeopleEffectPresenter>();
    }
    PeopleAnimationEffectView& Queue() {
        return *World().FindFirstObjectOfType<PeopleAnimationEffectView>();
    }
    SpeechBalloon& Balloon() { return *World().FindFirstObjectOfType<SpeechBalloon>(); }
    CoinEffectView& Coins() { return *World().FindFirstObjectOfType<CoinEffectView>(); }
    CoinCounter& Counter() { return *World().FindFirstObjectOfType<CoinCounter>(); }
    PersonModelView& Person(int i) { return *Queue().PersonAt(i); }
    std::string State(int i) { return Person(i).Animation()->Animator()->CurrentState(); }
    double Now() { return World().GetTime().time; }

    /// Lifts the top of `from` and drops it on `to`, which that finishes; returns the time.
    double Finish(int from, int to) {
        Tap(from);
        Tap(to);
        return Now();
    }
    /// Steps until `done` holds (at most 20 s); returns the time then, from `since`.
    template <class F>
    double SecondsUntil(F done, double since) {
        EXPECT_TRUE(session_->Driver().RunUntil(done, 1200));
        return Now() - since;
    }
    eng::Vec3 TargetPosition() { return Balloon().TargetParent()->Position(); }
};

}  // namespace

TEST_F(CustomersPlay, ASuccessFliesAfterOneSecondCheersAndTheNextOrderFollowsTheQueue) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}}));
    EXPECT_EQ(Events("orderShown").at(0)["typeId"], 3);
    eng::SceneNode& jar = Jar(1).Node();
    const eng::Vec3 home = jar.Position();
    const eng::Vec3 stand = Queue().PersonAt(0)->Node().Position();
    const double t0 = Finish(2, 1);
    ASSERT_EQ(Events("orderJudged").size(), 1u);
    EXPECT_EQ(Events("orderJudged")[0]["container"], 1);
    EXPECT_EQ(Events("orderJudged")[0]["typeId"], 3);
    EXPECT_EQ(Events("orderJudged")[0]["success"], true);
    // Every piece travels with the jar, the one still in the air included.
    for (const auto& piece : Jar(1).Model()->ContainPieces())
        EXPECT_EQ(piece->View()->Node().Parent(), &jar);

    EXPECT_NEAR(SecondsUntil([&] { return jar.Position() != home; }, t0), 1.0, kOneFrame);
    EXPECT_NEAR(SecondsUntil([&] { return !jar.ActiveSelf(); }, t0), 1.5, kOneFrame);
    EXPECT_NEAR(glm::distance(jar.Position(), TargetPosition()), 0.0f, 1e-4f);
    ASSERT_EQ(Events("containerGone").size(), 1u);
    EXPECT_EQ(Events("containerGone")[0]["container"], 1);
    EXPECT_EQ(State(0), "joy");
    EXPECT_TRUE(Person(0).Animation()->IsJumping());
    EXPECT_FALSE(Balloon().IsShown());  // the order's model goes at once
    EXPECT_EQ(Balloon().CandyCache(), nullptr);
    EXPECT_EQ(Balloon().Confetti()->PlayCount(), 1);

    // 1.5 s of cheering, then the queue moves; 0.5 s later the next order goes up.
    EXPECT_NEAR(SecondsUntil([&] { return Queue().CurrentTargetIndex() == 1; }, t0), 3.0,
                kTwoFrames);
    EXPECT_EQ(Orders().CurrentOrderIndex(), 0);
    EXPECT_NEAR(SecondsUntil([&] { return Orders().CurrentOrderIndex() == 1; }, t0), 3.5,
                kTwoFrames);
    ASSERT_EQ(Events("orderShown").size(), 2u);
    EXPECT_EQ(Events("orderShown")[1]["index"], 1);
    EXPECT_EQ(Events("orderShown")[1]["typeId"], 8);
    EXPECT_TRUE(Balloon().IsShown());
    EXPECT_NE(Balloon().CandyCache(), nullptr);
    EXPECT_NEAR(SecondsUntil([&] { return !Events("queueMoved").empty(); }, t0), 5.0, kTwoFrames);
    EXPECT_EQ(Events("queueMoved")[0]["index"], 1);
    EXPECT_NEAR(glm::distance(Person(1).Node().Position(), stand), 0.0f, 1e-4f);
    EXPECT_EQ(State(1), "pointing");
    EXPECT_EQ(Person(0).CurrentState(), EmotionState::Normal);
}

TEST_F(CustomersPlay, TheNextOrderFollowsTheQueueByHalfASecondOfRealTime) {
    // At double speed the waits of game time halve; the delayed call of the next order does
    // not: the queue starts 1.5 real seconds after the finish, the order 0.5 s after that.
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}}));
    World().SetTimeScale(2);
    const double r0 = World().GetTime().unscaledTime;
    Finish(2, 1);
    auto real = [&] { return World().GetTime().unscaledTime; };
    ASSERT_TRUE(
        session_->Driver().RunUntil([&] { return Queue().CurrentTargetIndex() == 1; }, 600));
    const double queueAt = real() - r0;
    EXPECT_NEAR(queueAt, 1.5, kTwoFrames);
    ASSERT_TRUE(
        session_->Driver().RunUntil([&] { return Orders().CurrentOrderIndex() == 1; }, 600));
    EXPECT_NEAR(real() - r0 - queueAt, 0.5, kTwoFrames);
}

TEST_F(CustomersPlay, AFailureShowsTheMarkForOneAndAHalfSecondsAndTheCustomerLeavesAngry) {
    Start(BoardOf({{5, 5, 5}, {2, 2, 2, 5}}));
    const double t0 = Finish(2, 1);
    EXPECT_EQ(Events("orderJudged").at(0)["success"], false);
    EXPECT_EQ(Events("orderJudged").at(0)["typeId"], 3);

    EXPECT_NEAR(SecondsUntil([&] { return !Jar(1).Node().ActiveSelf(); }, t0), 1.5, kOneFrame);
    EXPECT_EQ(Person(0).CurrentState(), EmotionState::Angry);
    EXPECT_EQ(State(0), "whatever");
    EXPECT_TRUE(Balloon().FailMark()->ActiveSelf());
    EXPECT_TRUE(Balloon().IsShown());  // the wrong order's model stays for the reaction
    EXPECT_NE(Balloon().CandyCache(), nullptr);
    EXPECT_EQ(Balloon().Confetti()->PlayCount(), 0);
    auto* burst = World().ActiveScene().Find("AngryBurst")->GetComponent<eng::ParticleEffect>();
    EXPECT_EQ(burst->PlayCount(), 1);

    EXPECT_NEAR(SecondsUntil([&] { return !Balloon().IsShown(); }, t0), 3.0, kOneFrame);
    EXPECT_FALSE(Balloon().FailMark()->ActiveSelf());
    EXPECT_EQ(Balloon().CandyCache(), nullptr);
    // The turn takes 0.5 s; then the angry customer pushes the wheelbarrow off.
    RunSeconds(0.7);
    EXPECT_EQ(State(0), "wheelbarrow");
    EXPECT_EQ(State(1), "walking");
    EXPECT_TRUE(Balloon().IsShown());  // the next order
}

TEST_F(CustomersPlay, TwoContainersFinishedWithinASecondShareAnOrderAndEachMovesTheIndexOn) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}, {5, 5, 5}, {1, 1, 1, 5}}));
    Finish(2, 1);
    RunSeconds(0.5);
    Finish(4, 3);
    auto judged = Events("orderJudged");
    ASSERT_EQ(judged.size(), 2u);
    EXPECT_EQ(judged[0]["typeId"], 3);
    EXPECT_EQ(judged[1]["typeId"], 3);  // the index had not moved yet
    EXPECT_EQ(judged[0]["success"], true);
    EXPECT_EQ(judged[1]["success"], false);
    RunSeconds(8);
    EXPECT_EQ(Orders().CurrentOrderIndex(), 2);
    EXPECT_EQ(Queue().CurrentTargetIndex(), 2);
    std::vector<int> shown, moved;
    for (auto& e : Events("orderShown")) shown.push_back(e["index"]);
    for (auto& e : Events("queueMoved")) moved.push_back(e["index"]);
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(moved, (std::vector<int>{1, 2}));
    EXPECT_EQ(State(2), "pointing");
    EXPECT_EQ(Events("orderShown").back()["typeId"], 1);
}

TEST_F(CustomersPlay, ThePendingOrdersSkipTheOneServedWhileItsReactionRunsAndRunOut) {
    struct Case {
        const char* what;
        std::optional<std::vector<int>> orders;  ///< none: the scene's own
        std::vector<int> atStart, afterFinish;
    };
    const std::vector<int> scene = {3, 8, 1, 11, 6, 2, 9, 12, 4, 7, 10, 5};
    const Case cases[] = {
        {"the scene's list", std::nullopt, scene, {scene.begin() + 1, scene.end()}},
        {"a list of one runs out", std::vector<int>{3}, {3}, {}},
        {"no list", std::vector<int>{}, {}, {}},
    };
    for (const Case& c : cases) {
        Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}}), true, c.orders);
        EXPECT_EQ(Orders().PendingOrders(), c.atStart) << c.what;
        Finish(2, 1);
        // The index moves on only after the reaction; the order counts as served at once.
        EXPECT_EQ(Orders().CurrentOrderIndex(), 0) << c.what;
        EXPECT_EQ(Orders().PendingOrders(), c.afterFinish) << c.what << ", at the finish";
        RunSeconds(6);
        EXPECT_EQ(Orders().PendingOrders(), c.afterFinish) << c.what << ", once settled";
        EXPECT_EQ(Orders().CurrentOrderIndex(), c.atStart.empty() ? 0 : 1) << c.what;
    }
}

TEST_F(CustomersPlay, AReloadWhileAReactionRunsLeavesTheNewLevelsOrdersWhole) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}}));
    Finish(2, 1);
    session_->Load("Ingame");
    session_->Step();
    RunSeconds(6);
    EXPECT_EQ(Orders().PendingOrders().size(), 12u) << "nothing of the old level's reaction";
}

TEST_F(CustomersPlay, AContainerOfTwoTypesIsNeverASuccess) {
    // Judged as handed over, whatever made them "finished": only one type, the wanted one, wins.
    Start(BoardOf({{3, 3, 3, 3}, {3, 3, 3, 2}, {2, 3, 3, 3}, {3, 2, 2, 2}, {8, 8, 8, 8}}));
    for (int n = 1; n <= 5; ++n) Presenter().OnPutClearedContainer().Publish(Jar(n).Model());
    std::vector<bool> success;
    for (auto& e : Events("orderJudged")) success.push_back(e["success"]);
    EXPECT_EQ(success, (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(CustomersPlay, AJarWhoseLastPieceIsStillFlyingLeavesOnceItLandsAndTakesItAlong) {
    // Jar 7 stands at the other end of the back row: the piece flies almost 3 s.
    Start(BoardOf({{3, 3, 3}, {}, {}, {}, {}, {}, {2, 2, 2, 3}}), false);
    eng::SceneNode& jar = Jar(1).Node();
    const eng::Vec3 home = jar.Position();
    const double t0 = Finish(7, 1);
    auto piece = Jar(1).Model()->ContainPieces().back();
    eng::SceneNode& pieceNode = piece->View()->Node();
    RunSeconds(1.5);
    EXPECT_EQ(jar.Position(), home);  // waiting for the piece
    EXPECT_EQ(pieceNode.Parent(), &jar);
    const double landing = SecondsUntil([&] { return !Events("landing").empty(); }, t0);
    EXPECT_GT(landing, 1.5);
    const double gone = SecondsUntil([&] { return !jar.ActiveSelf(); }, t0);
    EXPECT_NEAR(gone - landing, 0.5, kTwoFrames);
    // The piece went with its jar to the balloon and vanished with it.
    EXPECT_EQ(pieceNode.Parent(), &jar);
    EXPECT_FALSE(pieceNode.ActiveInHierarchy());
    EXPECT_LT(glm::distance(pieceNode.Position(), TargetPosition()), 1.5f);
}

TEST_F(CustomersPlay, WhenTheOrdersRunOutTheBalloonHidesAndLaterJarsLeaveUnjudged) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}, {5, 5, 5}, {1, 1, 1, 5}}), true, std::vector<int>{3});
    Finish(2, 1);
    RunSeconds(6);
    EXPECT_EQ(Orders().CurrentOrderIndex(), 1);
    EXPECT_EQ(Orders().CurrentOrderId(), PeopleEffectPresenter::kNoOrder);
    EXPECT_FALSE(Balloon().IsShown());
    EXPECT_EQ(Events("orderShown").size(), 1u);  // nothing past the list's end

    Finish(4, 3);
    EXPECT_EQ(Events("orderJudged").back()["typeId"], 0);
    EXPECT_EQ(Events("orderJudged").back()["success"], false);
    RunSeconds(6);
    // It left the board like any finished jar and paid its coin, but nobody reacted.
    EXPECT_EQ(Events("containerGone").back()["container"], 3);
    EXPECT_FALSE(Jar(3).Node().ActiveSelf());
    EXPECT_EQ(Events("coinArrived").size(), 2u);
    EXPECT_EQ(Person(1).CurrentState(), EmotionState::Normal);
    EXPECT_EQ(State(1), "pointing");
    EXPECT_FALSE(Balloon().FailMark()->ActiveSelf());
    EXPECT_EQ(Orders().CurrentOrderIndex(), 1);
    EXPECT_EQ(Queue().CurrentTargetIndex(), 1);
}

TEST_F(CustomersPlay, AnOrderIdWithoutAPieceLookIsRefusedBeforeTheFirstFrame) {
    session_ = std::make_unique<RecordedSession>(store_, 7);
    session_->Load("Ingame");
    SetSceneFields(Orders(), nlohmann::json::object({{"_peopleOrderIds", {3, 13}}}));
    try {
        session_->Step();
        FAIL() << "an order of type 13 was accepted";
    } catch (const Brisk::SortPuzzle::BoardConfigurationError& e) {
        EXPECT_NE(std::string(e.what()).find("_peopleOrderIds[1] is 13"), std::string::npos)
            << e.what();
    }
}

TEST_F(CustomersPlay, ACoinGrowsAfterPointFourRestsAndVanishesAtTheCounter2Point65sAfterTheFinish) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}, {5, 5, 5}, {1, 1, 1, 5}}));
    eng::SceneNode& canvas = Coins().CoinCanvas()->Node();
    const eng::Vec3 jarAt = Jar(1).Node().Position();
    const double t0 = Finish(2, 1);
    ASSERT_EQ(Events("coinCreated").size(), 1u);
    EXPECT_EQ(Events("coinCreated")[0]["frame"], World().GetTime().frameCount);
    ASSERT_EQ(canvas.ChildCount(), 1);
    eng::SceneNode& coin = *canvas.Child(0);
    eng::Vec3 screen = eng::Camera::Main()->WorldToScreenPoint(jarAt);
    eng::Vec2 rate = Coins().CanvasScaleRate();
    eng::Vec2 anchored = coin.GetComponent<eng::UiRect>()->AnchoredPosition();
    EXPECT_NEAR(anchored.x, screen.x * rate.x, 1e-3f);
    EXPECT_NEAR(anchored.y, screen.y * rate.y, 1e-3f);

    EXPECT_NEAR(SecondsUntil([&] { return coin.LocalScale().x > 0; }, t0), 0.4, kOneFrame);
    EXPECT_NEAR(SecondsUntil([&] { return coin.LocalScale().x == 1; }, t0), 1.4, kOneFrame);
    const eng::Vec3 rest = coin.Position();
    RunSeconds(0.9);
    EXPECT_EQ(coin.Position(), rest);  // resting a second before it flies
    EXPECT_NEAR(SecondsUntil([&] { return !coin.ActiveSelf(); }, t0), 2.65, kOneFrame);
    eng::SceneNode& icon = *World().ActiveScene().Find("Icon");
    EXPECT_NEAR(glm::distance(coin.Position(), icon.Position()), 0.0f, 1e-3f);
    EXPECT_EQ(Events("coinArrived").size(), 1u);
    EXPECT_EQ(Counter().Count(), 1);

    Finish(4, 3);
    RunSeconds(3);
    // One inactive coin node per finished jar stays under the canvas.
    EXPECT_EQ(canvas.ChildCount(), 2);
    for (int i = 0; i < canvas.ChildCount(); ++i) EXPECT_FALSE(canvas.Child(i)->ActiveSelf());
    nlohmann::json report = session_->Recorder().Report();
    EXPECT_EQ(report["coins"], 2);
    EXPECT_EQ(report["orderIndex"], Orders().CurrentOrderIndex());
}

TEST_F(CustomersPlay, TwoCoinsOfOneFrameStartAtTheirOwnJarsAndEndAtTheSamePlace) {
    Start(BoardOf({{3, 3, 3, 3}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {8, 8, 8, 8}}));
    eng::SceneNode& canvas = Coins().CoinCanvas()->Node();
    eng::Vec2 rate = Coins().CanvasScaleRate();
    for (int n : {1, 11}) Presenter().OnPutClearedContainer().Publish(Jar(n).Model());
    ASSERT_EQ(canvas.ChildCount(), 2);
    int k = 0;
    for (int n : {1, 11}) {
        eng::Vec3 screen = eng::Camera::Main()->WorldToScreenPoint(Jar(n).Node().Position());
        eng::Vec2 anchored = canvas.Child(k++)->GetComponent<eng::UiRect>()->AnchoredPosition();
        EXPECT_NEAR(anchored.x, screen.x * rate.x, 1e-3f) << "jar " << n;
        EXPECT_NEAR(anchored.y, screen.y * rate.y, 1e-3f) << "jar " << n;
    }
    RunSeconds(3);
    EXPECT_NEAR(glm::distance(canvas.Child(0)->Position(), canvas.Child(1)->Position()), 0.0f,
                1e-3f);
    EXPECT_EQ(Counter().Count(), 2);
}

TEST_F(CustomersPlay, TheKeyThatStartsTheLevelLeavesTheQueueInStepWithTheOrders) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}}));
    const eng::Vec3 stand = Person(0).Node().Position();
    Key(eng::Key::S);
    EXPECT_TRUE(Presenter().IsInitializedView());
    RunSeconds(3);
    EXPECT_EQ(Queue().CurrentTargetIndex(), 0);
    EXPECT_EQ(Person(0).Node().Position(), stand);
    EXPECT_TRUE(Events("queueMoved").empty());
    Key(eng::Key::A);  // still a development aid: the head customer gets angry
    EXPECT_EQ(Person(0).CurrentState(), EmotionState::Angry);
    EXPECT_EQ(Queue().CurrentTargetIndex(), 0);
}

TEST_F(CustomersPlay, AListenerThatThrowsLeavesTheDropWholeAndItsErrorIsReported) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}}));
    eng::TaskErrorCapture errors;
    Presenter().OnPutClearedContainer().Subscribe(
        [](const PieceContainerModelPtr&) { throw std::runtime_error("listener broke"); });
    Finish(2, 1);
    EXPECT_EQ(Jar(1).Model()->ContainPieces().size(), 4u);
    EXPECT_FALSE(Presenter().Model()->IsPicking());
    EXPECT_EQ(Events("drop").size(), 1u);
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_NE(errors.Messages()[0].find("listener broke"), std::string::npos);
    RunSeconds(0.5);
    EXPECT_EQ(Events("landing").size(), 1u);      // the piece's move went on
    EXPECT_EQ(Events("orderJudged").size(), 1u);  // listeners before it ran
}

TEST_F(CustomersPlay, AJarFinishedWhileItsPiecesStillBounceInKeepsThemInTheirSlots) {
    Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}}));
    Key(eng::Key::S);
    // The drop-in's last step is a bounce of the local position: finish jar 1 during it.
    PieceView& bouncing = *Root().Pieces[0];
    ASSERT_TRUE(session_->Driver().RunUntil(
        [&] {
            return bouncing.InOpening() &&
                   glm::distance(bouncing.Node().Position(),
                                 Jar(1).PiecePutPositions[0]->Position()) < 0.2f;
        },
        20 * 60));
    ASSERT_TRUE(bouncing.InOpening());
    Finish(2, 1);
    for (int f = 0; f < 60 && Jar(1).Node().ActiveInHierarchy(); ++f) {
        ASSERT_EQ(SoakBot::CheckBoard(World()), "") << "frame " << f << " after the finish";
        session_->Step();
    }
}

TEST_F(CustomersPlay, AReloadInTheMiddleOfEverySequenceIsClean) {
    // After the finish: the jar waiting and the coin hidden (0.2), the flight and the coin
    // growing (1.2), the cheer, the jump and the resting coin (2.0), the coin's flight (2.6),
    // the queue turning with the next order pending (3.2), the queue walking (4.0).
    for (double at : {0.2, 1.2, 2.0, 2.6, 3.2, 4.0}) {
        SCOPED_TRACE(at);
        Start(BoardOf({{3, 3, 3}, {2, 2, 2, 3}, {5, 5, 5}, {1, 1, 1, 5}}));
        Finish(2, 1);
        RunSeconds(0.3);
        Finish(4, 3);  // a failure overlapping the success
        RunSeconds(at);
        Key(eng::Key::R);
        RunSeconds(7);
        EXPECT_EQ(Orders().CurrentOrderIndex(), 0);
        EXPECT_EQ(Queue().CurrentTargetIndex(), 0);
        EXPECT_EQ(Counter().Count(), 0);
        EXPECT_TRUE(Balloon().IsShown());
        EXPECT_TRUE(Jar(1).Node().ActiveSelf());
        EXPECT_EQ(Jar(1).Model()->ContainPieces().size(), 3u);
    }
}
