// The cannon opening: jars hidden below the cannon, shot in pair order after an aim each, the
// sink by _downSpaceSpan, the one-second tail, the pieces let go, taps during the shots,
// failures and a reload mid-effect.
#include <cmath>
#include <functional>

#include "tests/effects/opening/OpeningLevel.h"

using namespace opening_test;

namespace {

constexpr double kFrame = 1.0 / 60;

// Two jars high up, two low, the cannon below and in front of them.
LevelLayout TwoRows(std::vector<int> pieces = {4, 4, 4, 4}) {
    LevelLayout layout;
    const eng::Vec3 places[] = {{-1, 2, 0}, {1, 2, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (size_t j = 0; j < 4; ++j) {
        JarLayout jar;
        jar.position = places[j];
        jar.pieces = pieces[j];
        layout.jars.push_back(jar);
    }
    layout.effects = {"cannon"};
    layout.cannonAt = {0, -1, -1};
    layout.downSpaceSpan = 1.5f;  // sinks once, before the first low jar
    return layout;
}

class CannonEffect : public OpeningLevel {
protected:
    bool AtHidePoint(size_t i, eng::Vec3 hidePoint) {
        return glm::distance(Jar(i).Node().Position(), hidePoint) < 1e-5f &&
               Jar(i).Node().LocalScale() == eng::Vec3(0);
    }
    /// Seconds from `t0` until `done` holds, stepping at most `maxFrames`; -1 if never.
    double SecondsUntil(double t0, const std::function<bool()>& done, int maxFrames = 600) {
        for (int f = 0; f <= maxFrames; ++f) {
            if (done()) return Now() - t0;
            Driver().Step();
        }
        return -1;
    }
};

}  // namespace

TEST_F(CannonEffect, SetupPutsEveryPieceInsideItsJarWithoutMovingIt) {
    Load(TwoRows({4, 3, 0, 1}));
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = 0; k < static_cast<size_t>(layout_.jars[i].pieces); ++k) {
            PieceView& piece = StartPiece(i, k);
            EXPECT_EQ(piece.Node().Parent(), &Jar(i).Node());
            EXPECT_LT(
                glm::distance(piece.Node().Position(), Jar(i).PiecePutPositions[k]->Position()),
                1e-5f);
            EXPECT_EQ(piece.Node().LossyScale(), eng::Vec3(1));
        }
    ASSERT_EQ(CannonView()->ContainerPoses().size(), 4u);
    EXPECT_EQ(CannonView()->ContainerPoses()[2].second, eng::Vec3(-1, 0, 0));
}

// Jars leave one by one in pair order, each from the point 3 units below where the cannon
// stood, also after it sank; the effect ends exactly one second after the last aim, with a
// complete board and every piece at the top of the scene again.
TEST_F(CannonEffect, ShotsInPairOrderFromBelowTheCannonThenTheOneSecondTail) {
    Load(TwoRows());
    const eng::Vec3 hidePoint = Cannon().Position() + eng::Vec3(0, -3, 0);
    const double t0 = Now();
    eng::AsyncTask task = Root().LaunchInitEffects();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(AtHidePoint(i, hidePoint)) << "jar " << i + 1 << " hidden at once";

    std::vector<double> departure(4, -1);
    double done = -1;
    for (int f = 0; f < 120 && done < 0; ++f) {
        Driver().Step();
        for (size_t i = 0; i < 4; ++i)
            if (departure[i] < 0 && !AtHidePoint(i, hidePoint)) departure[i] = Now() - t0;
        if (task.IsDone()) done = Now() - t0;
    }
    // Each aim is 0.05 s; the cannon sinks (another 0.05 s) before the first low jar only. A
    // flight starts in the tween pass after the aim ended, so it shows one frame later.
    const double aimEnds[] = {0.05, 0.10, 0.20, 0.25};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(departure[i], aimEnds[i] + kFrame, 1e-6) << "jar " << i + 1;
    EXPECT_NEAR(done, 0.25 + 1.0, 1e-6);
    ASSERT_TRUE(task.IsSucceeded());

    EXPECT_FLOAT_EQ(Cannon().Position().y, -2.5f) << "sank once, by _downSpaceSpan";
    EXPECT_LT(glm::distance(Cannon().Forward(), glm::normalize(eng::Vec3(1, 2.5f, 0))), 1e-3f)
        << "aimed at the last jar";
    EXPECT_LT(glm::distance(Cannon().Up(), eng::Vec3(0, 0, -1)), 1e-3f);
    EXPECT_LT(glm::distance(Cannon().LocalScale(), eng::Vec3(1)), 1e-5f)
        << "the pump ends where it began";
    ExpectBoardAsTheModelSays();
}

TEST_F(CannonEffect, SinksByDownSpaceSpanBeforeATargetNotHigherThanThatAndNeverOtherwise) {
    struct Case {
        const char* what;
        float down;
        std::vector<float> jarHeights;  // the cannon stands at height 0
        float moveSeconds;
        float cannonEndsAt;
        double duration;
    };
    const float justAbove = std::nextafter(1.5f, 2.0f);
    const Case cases[] = {
        {"exactly the span above", 1.5f, {1.5f}, 0.05f, -1.5f, 0.05 + 0.05 + 1.0},
        {"slightly more than the span above", 1.5f, {justAbove}, 0.05f, 0, 0.05 + 1.0},
        // A span of 0 still takes its empty step before every target not above the cannon.
        {"span 0", 0, {0, -1, 0.5f}, 0.05f, 0, 0.10 + 0.10 + 0.05 + 1.0},
        {"no jars", 1.5f, {}, 0.05f, 0, 1.0},
        // A flight longer than the tail: the effect waits for it, so the pieces are let go.
        {"a long flight", 0, {1}, 1.5f, 0, 0.05 + 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLayout layout;
        for (size_t j = 0; j < c.jarHeights.size(); ++j)
            layout.jars.push_back({{static_cast<float>(j) * 1.5f, c.jarHeights[j], 2}, 4, 4, {}});
        layout.effects = {"cannon"};
        layout.cannonAt = {0, 0, 0};
        layout.downSpaceSpan = c.down;
        layout.launchedContainerMoveSeconds = c.moveSeconds;
        Load(layout);
        const double t0 = Now();
        eng::AsyncTask task = Root().LaunchInitEffects();
        double took = SecondsUntil(t0, [&] { return task.IsDone(); });
        EXPECT_NEAR(took, c.duration, 1e-6);
        EXPECT_TRUE(task.IsSucceeded());
        EXPECT_EQ(Cannon().Position().y, c.cannonEndsAt);
        ExpectBoardAsTheModelSays();
    }
}

// Taps are never blocked: before the launch, on a jar still waiting under the cannon (a lift
// and a drop), and on a jar in mid-flight. The cannon keeps its timing and every piece ends
// where the model says.
TEST_F(CannonEffect, TapsBeforeAndDuringTheShotsLeaveTheBoardAsTheModelSays) {
    Load(TwoRows({4, 3, 2, 0}));
    PieceView& a = StartPiece(0, 3);
    Tap(0);
    Tap(3);  // jar 1's top into the empty jar 4, before the launch
    Driver().Run(4 * 60);
    ASSERT_EQ(a.Node().Parent(), nullptr) << "a moving piece leaves the jar that held it";
    ASSERT_FALSE(a.IsMoving());

    const double t0 = Now();
    eng::AsyncTask task = Root().LaunchInitEffects();
    EXPECT_EQ(a.Node().Parent(), &Jar(3).Node()) << "hidden with the jar it rests in";
    EXPECT_EQ(a.Node().LossyScale(), eng::Vec3(0));

    Driver().Run(5);  // jar 1 has landed; jars 2 to 4 wait under the cannon
    PieceView& b = StartPiece(1, 2);
    Tap(1);  // a lift from a waiting jar: the jar is put in place first
    EXPECT_LT(glm::distance(Jar(1).Node().Position(), layout_.jars[1].position), 1e-5f);
    EXPECT_EQ(Jar(1).Node().LocalScale(), eng::Vec3(1));
    EXPECT_EQ(b.Node().Parent(), nullptr);
    Tap(2);  // a drop into a waiting jar lands on the board, not under the cannon
    EXPECT_LT(glm::distance(Jar(2).Node().Position(), layout_.jars[2].position), 1e-5f);

    // Jar 4 leaves in the frame after its aim ends (0.25 s): lift from it in mid-flight.
    while (Now() - t0 < 0.25 + kFrame - 1e-6) Driver().Step();
    ASSERT_GT(glm::distance(Jar(3).Node().Position(), layout_.jars[3].position), 0.01f)
        << "in flight";
    Tap(3);
    EXPECT_LT(glm::distance(Jar(3).Node().Position(), layout_.jars[3].position), 1e-5f)
        << "its flight completed";
    EXPECT_EQ(Presenter().Model()->PickingPiece(), a.Model());

    double took = SecondsUntil(t0, [&] { return task.IsDone(); });
    EXPECT_NEAR(took, 0.25 + 1.0, 1e-6) << "the cannon still aims at every jar";
    Driver().Run(4 * 60);
    ExpectBoardAsTheModelSays();
    EXPECT_EQ(b.ContainedContainer(), &Jar(2));
}

TEST_F(CannonEffect, AJarAMoveStillUsesAtTheLaunchStaysInPlaceAndIsNotShot) {
    Load(TwoRows({4, 3, 2, 0}));
    PieceView& dropping = StartPiece(0, 3);
    PieceView& lifted = StartPiece(1, 2);
    Tap(0);
    Tap(3);  // jar 1's top drops into jar 4 ...
    Tap(1);  // ... and jar 2's top is in the air when the launch comes
    ASSERT_TRUE(dropping.IsMoving());
    eng::AsyncTask task = Root().LaunchInitEffects();
    for (size_t i : {1u, 3u}) {
        EXPECT_LT(glm::distance(Jar(i).Node().Position(), layout_.jars[i].position), 1e-5f)
            << "jar " << i + 1 << " stays where its move goes";
        EXPECT_EQ(Jar(i).Node().LocalScale(), eng::Vec3(1));
    }
    EXPECT_EQ(Jar(0).Node().LocalScale(), eng::Vec3(0)) << "an idle jar hides as before";
    EXPECT_EQ(Jar(2).Node().LocalScale(), eng::Vec3(0));

    // Every frame of the shots: the dropped piece, once landed, sits in jar 4's slot and the
    // lifted one over jar 2's mouth.
    for (int f = 0; f < 2 * 60 && !task.IsDone(); ++f) {
        Driver().Step();
        if (!dropping.IsMoving()) {
            EXPECT_LT(
                glm::distance(dropping.Node().Position(), Jar(3).PiecePutPositions[0]->Position()),
                1e-4f)
                << "frame " << f;
        }
        if (!lifted.IsMoving()) {
            EXPECT_LT(glm::distance(lifted.Node().Position(), Jar(1).PieceMoveWayPoint->Position()),
                      1e-4f)
                << "frame " << f;
        }
        EXPECT_LT(glm::distance(Jar(3).Node().Position(), layout_.jars[3].position), 1e-5f)
            << "frame " << f << ": never shot";
    }
    ASSERT_TRUE(task.IsDone());
    Tap(1);  // the lifted piece back home
    Driver().Run(4 * 60);
    ExpectBoardAsTheModelSays();
}

// A jar the scene made smaller, larger or flatter comes back at the size it had, whether its
// flight ends or a tap puts it in place while it waits under the cannon.
TEST_F(CannonEffect, JarsComeBackAtTheScaleTheyHad) {
    LevelLayout layout = TwoRows();
    const eng::Vec3 scales[] = {{0.8f, 0.8f, 0.8f}, {1.25f, 1, 1.25f}, {0.5f, 2, 1}, {1, 1, 1}};
    for (size_t j = 0; j < 4; ++j) layout.jars[j].scale = scales[j];
    for (bool tapWhileWaiting : {false, true}) {
        SCOPED_TRACE(tapWhileWaiting ? "a tap puts jar 3 in place" : "every flight ends");
        Load(layout);
        eng::AsyncTask task = Root().LaunchInitEffects();
        Driver().Run(2);
        if (tapWhileWaiting) {
            ASSERT_EQ(Jar(2).Node().LocalScale(), eng::Vec3(0)) << "still waiting";
            Tap(2);
            EXPECT_EQ(Jar(2).Node().LocalScale(), scales[2]);
        }
        Driver().Run(2 * 60);
        ASSERT_TRUE(task.IsSucceeded());
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_LT(glm::distance(Jar(i).Node().LocalScale(), scales[i]), 1e-6f)
                << "jar " << i + 1;
            EXPECT_LT(glm::distance(Jar(i).Node().Position(), layout.jars[i].position), 1e-5f);
        }
    }
}

TEST_F(CannonEffect, AnErrorInsideTheShotsFailsTheTaskTheBoardViewAwaits) {
    struct Case {
        const char* what;
        bool cannonSet;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"no cannon", false, [] {}},
        {"a jar destroyed before its shot", true, [this] { World().Destroy(&Jar(2).Node()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLayout layout = TwoRows();
        layout.cannonSet = c.cannonSet;
        Load(layout);
        eng::AsyncTask task = Root().LaunchInitEffects();
        c.breakIt();
        Driver().Run(30);
        ASSERT_TRUE(task.IsDone());
        EXPECT_TRUE(task.IsFailed());
        EXPECT_THROW(task.GetResult(), eng::DestroyedObjectError);
    }
}

TEST_F(CannonEffect, AReloadInTheMiddleOfTheShotsOrOfTheTailIsClean) {
    for (int reloadAt : {5, 40}) {
        SCOPED_TRACE(reloadAt);
        Load(TwoRows());
        eng::TaskErrorCapture errors;
        Driver().PressKey(eng::Key::S);
        Driver().Run(reloadAt);
        Driver().PressKey(eng::Key::R);
        Driver().Run(3);
        ASSERT_EQ(Root().Pieces.size(), 16u) << "a fresh board";
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(StartPiece(i, 0).Node().Parent(), &Jar(i).Node());
        Driver().PressKey(eng::Key::S);
        Driver().Run(3 * 60);
        ExpectBoardAsTheModelSays();
    }
}
