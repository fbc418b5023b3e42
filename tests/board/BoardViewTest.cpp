// Board, container and piece view rules that need no level: effect order, slot lookup, the
// move-time formula.
#include <gtest/gtest.h>

#include "board/BoardTypes.h"
#include "board/InGameRootView.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "puzzle/PuzzleTypes.h"
#include "tests/support/SceneFields.h"

using namespace eng;

namespace {

// Shared by all LoggingEffects, so the order of entries shows how the effects interleave. The
// fixture clears it for each test.
std::vector<std::string> g_log;

// An opening effect that logs its launch, waits `ms` and logs its end (or fails).
struct LoggingEffect : InGameStartEffectView {
    std::string name;
    int ms = 0;
    bool fail = false;
    void Setup(const std::vector<InitPiecePair>& pairs) override {
        g_log.push_back(name + ".setup" + std::to_string(pairs.size()));
    }
    // Run is static and takes the Ref by value, so the coroutine frame holds its own copy across
    // the wait instead of a raw this.
    AsyncTask LaunchStartEffect() override { return Run(Ref<LoggingEffect>(this)); }
    static AsyncTask Run(Ref<LoggingEffect> self) {
        self->GetWorld();
        g_log.push_back(self->name + ".start");
        // With ms at 0 the coroutine never suspends, so its start and its end or failure all
        // happen inside the launch call.
        if (self->ms > 0) co_await Delay(self->ms);
        if (self->fail) throw std::runtime_error(self->name + " failed");
        g_log.push_back(self->name + ".end");
    }
};

class BoardView : public ::testing::Test {
protected:
    BoardView() : driver(world) {
        // Registration comes before any test body because AddRegistered looks components up by
        // name. It repeats for each test on the same global registry.
        RegisterPuzzleComponents(ComponentRegistry::Global());
        RegisterBoardComponents(ComponentRegistry::Global());
        ComponentRegistry::Global().Register<LoggingEffect>("LoggingEffect");
        g_log.clear();
    }
    World world;
    // Takes world in its constructor, so it must be declared after it.
    headless::HeadlessDriver driver;
};

}  // namespace

TEST_F(BoardView, OpeningEffectsRunStrictlyOneAfterAnother) {
    SceneNode* n = world.CreateNode("Board");
    auto* root = AddRegistered<InGameRootView>(*n, "InGameRootView");
    auto* a = n->AddComponent<LoggingEffect>();
    a->name = "a";
    a->ms = 100;
    auto* b = n->AddComponent<LoggingEffect>();
    b->name = "b";
    // The order of the refs in _startEffectViews is the order in which the effects run.
    SetSceneFields(*root, {{"_startEffectViews", {{{"ref", "a"}}, {{"ref", "b"}}}}},
                   {{"a", Shared(a)}, {"b", Shared(b)}});
    root->Setup();  // an empty board: no pairs
    root->SetupEffects();
    AsyncTask all = root->LaunchInitEffects();
    // Every setup comes before the first start, and the launch has already run a up to its wait
    // when it returns.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.setup0", "b.setup0", "a.start"}));
    driver.Run(5);  // 83 ms: a still waits
    EXPECT_EQ(g_log.back(), "a.start");
    // Seven frames are 117 ms, past a's 100 ms wait. b has no wait, so it starts and ends in the
    // same frame that finishes a.
    driver.Run(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.setup0", "b.setup0", "a.start", "a.end",
                                               "b.start", "b.end"}));
    EXPECT_TRUE(all.IsDone());
}

TEST_F(BoardView, AFailingEffectEndsTheLaunchAndTheLaterOnesNeverRun) {
    SceneNode* n = world.CreateNode("Board");
    auto* root = AddRegistered<InGameRootView>(*n, "InGameRootView");
    auto* a = n->AddComponent<LoggingEffect>();
    a->name = "a";
    a->fail = true;
    auto* b = n->AddComponent<LoggingEffect>();
    b->name = "b";
    SetSceneFields(*root, {{"_startEffectViews", {{{"ref", "a"}}, {{"ref", "b"}}}}},
                   {{"a", Shared(a)}, {"b", Shared(b)}});
    // SetupEffects is not called, so the log holds no setup entries.
    AsyncTask all = root->LaunchInitEffects();
    EXPECT_TRUE(all.IsDone());
    // The exception does not escape LaunchInitEffects: the task keeps it and GetResult throws it.
    EXPECT_THROW(all.GetResult(), std::runtime_error);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start"}));
}

TEST_F(BoardView, NoEffectsCompleteAtOnce) {
    auto* root = AddRegistered<InGameRootView>(*world.CreateNode("Board"), "InGameRootView");
    EXPECT_TRUE(root->LaunchInitEffects().IsDone());
}

TEST_F(BoardView, ThePutPositionOfTheTopPieceOrTheOrigin) {
    SceneNode* jar = world.CreateNode("Jar");
    auto* view = AddRegistered<PieceContainerView>(*jar, "PieceContainerView");
    std::vector<Handle<SceneNode>> slots;
    for (int k = 0; k < 3; ++k) {
        SceneNode* s = world.CreateNode("Slot" + std::to_string(k), jar);
        s->SetLocalPosition({0, float(k), 0});
        slots.emplace_back(s);
    }
    // The jar moves after its slots are placed, so the expected positions show whether the
    // parent's offset is counted.
    jar->SetPosition({5, 0, 0});
    view->PiecePutPositions = slots;
    auto model = std::make_shared<Brisk::SortPuzzle::PieceContainerModel>();
    // Model and view are linked in both directions: the view reads the piece count from the model
    // it gets in Setup.
    model->SetView(Handle<PieceContainerView>(view));
    view->Setup(model);
    EXPECT_EQ(view->GetPiecePutPos(), Vec3(0, 0, 0));  // no piece yet
    for (int i = 0; i < 3; ++i)
        model->AppendInitialPiece(std::make_shared<Brisk::SortPuzzle::PieceModel>());
    // The top piece's index is the count less one: 3 - 1 = 2, and slot 2 at local (0, 2, 0) plus
    // the jar's (5, 0, 0) gives (5, 2, 0).
    EXPECT_EQ(view->GetPiecePutPos(), Vec3(5, 2, 0));  // three pieces: slot 2
    model->AppendInitialPiece(std::make_shared<Brisk::SortPuzzle::PieceModel>());
    // Index 3 has no slot, so the answer is the world's origin, not the jar's position or the last
    // slot.
    EXPECT_EQ(view->GetPiecePutPos(), Vec3(0, 0, 0));  // four pieces, three slots
    EXPECT_EQ(jar->Tag(), "PuzzleTouchTarget");
    EXPECT_EQ(Layers::LayerToName(jar->Layer()), "Puzzle");
}

TEST_F(BoardView, MoveTimeIsDistanceOverSpeedAndTheClosestOfNoneIsNone) {
    // The distance is the square root of 9 + 16, which is 5, and 5 / 2 = 2.5 seconds.
    EXPECT_FLOAT_EQ(PieceView::CalcMoveTime({0, 0, 0}, {3, 4, 0}, 2), 2.5f);
    EXPECT_FLOAT_EQ(PieceView::CalcMoveTime({1, 1, 1}, {1, 1, 1}, 2), 0.0f);
    auto* piece = world.CreateNode("Piece")->AddComponent<PieceView>();
    EXPECT_EQ(piece->GetClosestContainer({}), nullptr);
    auto* near = world.CreateNode("Near")->AddComponent<PieceContainerView>();
    auto* far = world.CreateNode("Far")->AddComponent<PieceContainerView>();
    near->Node().SetPosition({1, 0, 0});
    far->Node().SetPosition({5, 0, 0});
    // The farther container is listed first, so simply returning the first entry would fail.
    EXPECT_EQ(piece->GetClosestContainer(
                  {Handle<PieceContainerView>(far), Handle<PieceContainerView>(near)}),
              near);
}

TEST_F(BoardView, InitialPairsRefuseAContainerTwice) {
    auto* view = world.CreateNode("Jar")->AddComponent<PieceContainerView>();
    InitPiecePair p{Handle<PieceContainerView>(view), {}};
    EXPECT_EQ(InGameRootView::GenerateFromInitPairs({p}).size(), 1u);
    // A repeated container throws instead of the later pair replacing or joining the earlier one,
    // even when both pairs are identical and hold no pieces.
    EXPECT_THROW(InGameRootView::GenerateFromInitPairs({p, p}), std::invalid_argument);
}
