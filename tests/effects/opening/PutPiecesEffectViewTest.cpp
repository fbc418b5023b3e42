// The drop-in opening: hidden pieces, waves on a shrinking delay in a fresh random jar order,
// the growth to the first slot's scale, taps before and during the waves, and failures.
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/serialize/ComponentRegistry.h"
#include "tests/effects/opening/OpeningLevel.h"

using namespace opening_test;
using Brisk::SortPuzzle::PutPiecesEffectView;

namespace {

// Records every order it hands out, so a test can see one drawn per wave.
class RecordingDropIn : public PutPiecesEffectView {
public:
    static inline std::vector<std::vector<int>> orders;

protected:
    std::vector<int> CreateRandomIndex(int count) override {
        orders.push_back(PutPiecesEffectView::CreateRandomIndex(count));
        return orders.back();
    }
};

LevelLayout Row(std::vector<int> pieces, std::vector<std::string> effects = {"dropIn"}) {
    LevelLayout layout;
    for (size_t j = 0; j < pieces.size(); ++j) {
        JarLayout jar;
        jar.position = {static_cast<float>(j) * 1.2f, 0, 0};
        jar.pieces = pieces[j];
        jar.slots = std::max(pieces[j], 4);
        layout.jars.push_back(jar);
    }
    layout.effects = std::move(effects);
    layout.capacity = *std::max_element(pieces.begin(), pieces.end());
    layout.capacity = std::max(layout.capacity, 4);
    return layout;
}

class DropIn : public OpeningLevel {
protected:
    PutPiecesEffectView& Effect() { return *world_->FindFirstObjectOfType<PutPiecesEffectView>(); }
    const PutPiecesEffectView::InitPiecePose& PoseOf(const PieceView& piece) {
        for (const auto& [view, pose] : Effect().InitPiecePoses())
            if (view.TryGet() == &piece) return pose;
        throw std::out_of_range("no pose");
    }
    /// Milliseconds after the launch at which each starting piece was put at its drop point,
    /// per jar and slot (-1: never), and when the launch task completed.
    struct Run {
        std::vector<std::vector<int>> waveMs;
        int doneMs = -1;
    };
    Run LaunchAndWatch(int maxMs) {
        Run run;
        const double t0 = Now();
        eng::AsyncTask task = Root().LaunchInitEffects();
        auto msNow = [&] { return static_cast<int>(std::lround((Now() - t0) * 1000)); };
        auto look = [&] {
            for (size_t i = 0; i < run.waveMs.size(); ++i)
                for (size_t k = 0; k < run.waveMs[i].size(); ++k) {
                    PieceView& piece = StartPiece(i, k);
                    if (run.waveMs[i][k] < 0 &&
                        glm::distance(piece.Node().Position(), PoseOf(piece).Pos) < 1e-5f)
                        run.waveMs[i][k] = msNow();
                }
            if (run.doneMs < 0 && task.IsDone()) run.doneMs = msNow();
        };
        for (const auto& pair : Root().InitPiecePairsCache())
            run.waveMs.emplace_back(pair.Pieces.size(), -1);
        look();
        for (int f = 0; f < maxMs; ++f) {
            Driver().Step();
            look();
        }
        EXPECT_TRUE(task.IsSucceeded());
        return run;
    }
};

}  // namespace

TEST_F(DropIn, SetupHidesEveryPieceInItsSlotAndRecordsWhereItDropsFrom) {
    LevelLayout layout = Row({4, 2});
    layout.jars[0].slotScales = {0.5f, 2, 3, 4};
    Load(layout);
    ASSERT_EQ(Effect().InitPiecePoses().size(), 6u);
    for (size_t i = 0; i < 2; ++i)
        for (size_t k = 0; k < static_cast<size_t>(layout.jars[i].pieces); ++k) {
            PieceView& piece = StartPiece(i, k);
            EXPECT_EQ(piece.Node().LocalScale(), eng::Vec3(0, 0, 0));
            EXPECT_LT(
                glm::distance(piece.Node().Position(), Jar(i).PiecePutPositions[k]->Position()),
                1e-5f);
            EXPECT_LT(glm::distance(PoseOf(piece).Pos,
                                    Jar(i).PieceMoveWayPoint->Position() + eng::Vec3(0, 4, 0)),
                      1e-5f);
        }
    // Every piece of a jar grows to its first slot's scale, whatever its own slot's.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(PoseOf(StartPiece(0, k)).Scale, eng::Vec3(0.5f));
}

// At 1000 frames a second every millisecond is a frame: the waves start exactly on the
// shrinking delays (truncated to whole milliseconds) and the task ends one delay after the last.
TEST_F(DropIn, WavesFollowTheShrinkingDelayAndTheTaskEndsOneDelayAfterTheLast) {
    struct Case {
        std::vector<int> pieces;
        std::vector<int> waveStarts;  // ms after the launch
        int done;
    };
    const Case cases[] = {
        {{4, 4, 4}, {0, 100, 180, 244}, 295},
        // Delays 100, 80, 64, 51, 40, 32, 25, 20, then 16 after the last wave.
        {{9, 9}, {0, 100, 180, 244, 295, 335, 367, 392, 412}, 428},
        // Unequal jars: as many waves as the longest, shorter and empty jars skipped.
        {{3, 0, 1}, {0, 100, 180}, 244},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pieces));
        Load(Row(c.pieces), 1000);
        Run run = LaunchAndWatch(c.done + 20);
        for (size_t i = 0; i < c.pieces.size(); ++i)
            for (size_t k = 0; k < static_cast<size_t>(c.pieces[i]); ++k)
                EXPECT_EQ(run.waveMs[i][k], c.waveStarts[k]) << "jar " << i + 1 << " slot " << k;
        EXPECT_EQ(run.doneMs, c.done);
    }
}

TEST_F(DropIn, NoPiecesCompleteAtOnce) {
    for (std::vector<int> pieces : {std::vector<int>{}, std::vector<int>{0, 0}}) {
        LevelLayout layout = Row(pieces.empty() ? std::vector<int>{0} : pieces);
        if (pieces.empty()) layout.jars.clear();
        Load(layout);
        eng::AsyncTask task = Root().LaunchInitEffects();
        EXPECT_TRUE(task.IsSucceeded());
    }
}

TEST_F(DropIn, EveryWaveDrawsAFreshJarOrder) {
    eng::ComponentRegistry::Global().Register<RecordingDropIn>("RecordingDropIn");
    RecordingDropIn::orders.clear();
    Load(Row({4, 4, 4, 4, 4, 4}, {"RecordingDropIn"}));
    eng::AsyncTask task = Root().LaunchInitEffects();
    Driver().Run(30);
    ASSERT_TRUE(task.IsSucceeded());
    ASSERT_EQ(RecordingDropIn::orders.size(), 5u) << "one before the first wave, one after each";
    std::set<std::vector<int>> distinct;
    for (const auto& order : RecordingDropIn::orders) {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "a permutation";
        distinct.insert(order);
    }
    EXPECT_GT(distinct.size(), 1u);
}

TEST_F(DropIn, PiecesEndInTheirSlotsAtTheFirstSlotsScale) {
    LevelLayout layout = Row({4, 3});
    layout.jars[0].slotScales = {0.5f, 2, 3, 4};
    Load(layout);
    Root().LaunchInitEffects().Forget();
    Driver().Run(5 * 60);
    ExpectBoardAsTheModelSays();
}

// A tap is never blocked: before a piece's wave, while it hovers at its wave, and in the
// middle of its fall. Every piece still ends where the model says.
TEST_F(DropIn, TapsBeforeAndDuringTheWavesLeaveEveryPieceWhereTheModelSays) {
    Load(Row({4, 4, 2, 0}));
    PieceView& moved = StartPiece(0, 3);     // jar 1's top, wave 3
    PieceView& hovering = StartPiece(1, 3);  // jar 2's top, wave 3
    PieceView& falling = StartPiece(2, 1);   // jar 3's top, wave 1
    // Before the launch, with every piece still hidden: jar 1's top moves into the empty jar 4
    // and lands there; jar 2's top is lifted and hovers.
    Tap(0);
    Tap(3);
    Driver().Run(3 * 60);
    Tap(1);
    Driver().Run(60);
    ASSERT_FALSE(moved.IsMoving());
    ASSERT_FALSE(hovering.IsMoving());
    Root().LaunchInitEffects().Forget();

    Driver().Run(20);  // 333 ms: wave 3 began at 244 ms
    for (PieceView* p : {&moved, &hovering}) {
        EXPECT_GT(p->Node().LocalScale().x, 0.0f) << "its wave gives its size back";
        EXPECT_FALSE(p->IsMoving());
    }
    EXPECT_LT(glm::distance(moved.Node().Position(), Jar(3).PiecePutPositions[0]->Position()),
              1e-4f)
        << "not sent back to its start slot";
    EXPECT_LT(glm::distance(hovering.Node().Position(), Jar(1).PieceMoveWayPoint->Position()),
              1e-4f)
        << "still hovering";

    Driver().Run(25);  // 0.75 s: wave 1 has grown and is falling
    ASSERT_GT(glm::distance(falling.Node().Position(), Jar(2).PiecePutPositions[1]->Position()),
              0.2f);
    Tap(1);  // the hovering piece back into jar 2
    Tap(2);  // lifts the falling piece: its fall completes first, the lift starts in its slot
    EXPECT_EQ(Presenter().Model()->PickingPiece(), falling.Model());
    EXPECT_EQ(falling.Node().LocalScale(), eng::Vec3(1, 1, 1));
    EXPECT_TRUE(falling.IsMoving());

    Driver().Run(6 * 60);
    ExpectBoardAsTheModelSays();
    EXPECT_EQ(moved.ContainedContainer(), &Jar(3));
}

TEST_F(DropIn, AnErrorInsideTheWavesFailsTheTaskTheBoardViewAwaits) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"a slot gone", [this] { Jar(1).PiecePutPositions.resize(1); }},
        {"a jar destroyed", [this] { World().Destroy(&Jar(1).Node()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Row({4, 4}));
        eng::AsyncTask task = Root().LaunchInitEffects();
        c.breakIt();
        Driver().Run(20);
        ASSERT_TRUE(task.IsDone());
        EXPECT_TRUE(task.IsFailed());
        EXPECT_ANY_THROW(task.GetResult());
    }
}

TEST_F(DropIn, AReloadInTheMiddleOfTheWavesIsClean) {
    Load(Row({4, 4, 4}));
    eng::TaskErrorCapture errors;
    Driver().PressKey(eng::Key::S);
    Driver().Run(8);  // the second wave is falling
    Driver().PressKey(eng::Key::R);
    Driver().Run(3);
    EXPECT_EQ(Root().Pieces.size(), 12u) << "a fresh board";
    EXPECT_FALSE(Presenter().IsInitializedView());
    Driver().PressKey(eng::Key::S);
    Driver().Run(5 * 60);
    ExpectBoardAsTheModelSays();
}
