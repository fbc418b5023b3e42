// Moves, undo, hint, par and stars in the real "Ingame" scene, played through the headless
// session in simulated frames: every tap goes in through the touch path or the U / H keys,
// so what these helpers do reaches the presenter as ordinary taps.
#include <gtest/gtest.h>

#include "board/InGameRootView.h"
#include "customers/PeopleEffectPresenter.h"
#include "platform/ui/TextLabel.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/assist/ClearScore.h"
#include "puzzle/assist/HintControl.h"
#include "puzzle/assist/LevelPar.h"
#include "puzzle/assist/MoveHistory.h"
#include "puzzle/assist/OrderSource.h"
#include "puzzle/assist/StarRating.h"
#include "puzzle/solver/Solver.h"
#include "session/HeadlessSession.h"
#include "tests/support/IngameLevel.h"
#include "tests/support/SceneFields.h"

using namespace Brisk::SortPuzzle;

namespace {

using testsupport::BoardOf;

// The helpers look their component up on each call and do not keep a pointer, because several
// tests start more than one level in the same body. Two numberings meet here: Tap, Ids and the
// recorded "container" count jars from 1, while JarNode, the rules board and the hint's glow and
// arrow count from 0.
class Assist : public testsupport::IngameLevel {
protected:
    MoveHistory& History() { return *World().FindFirstObjectOfType<MoveHistory>(); }
    HintControl& Hint() { return *World().FindFirstObjectOfType<HintControl>(); }
    PeopleEffectPresenter& Customers() {
        return *World().FindFirstObjectOfType<PeopleEffectPresenter>();
    }
    LevelPar& Par() { return *World().FindFirstObjectOfType<LevelPar>(); }
    std::vector<int> Ids(int n) { return Presenter().RulesBoard().Stack(n - 1); }
    eng::SceneNode& JarNode(int index) {
        return Root().ContainerView(static_cast<size_t>(index))->Node();
    }
    // Searches the top level of the active scene only, and gives null when no root has the name.
    eng::SceneNode* NodeNamed(const std::string& name) {
        for (auto& root : World().ActiveScene().Roots())
            if (root->Name() == name) return root.get();
        return nullptr;
    }
    /// Presses H and runs until the hint shows (at most `frames` frames).
    bool AskHint(int frames = 30) {
        // The result is false when the frames run out with no hint. A hint that is already up
        // satisfies the condition too, so callers ask when none is showing.
        Key(eng::Key::H);
        return session_->Driver().RunUntil([&] { return Hint().Shown().has_value(); }, frames);
    }
};

}  // namespace

// Pieces are listed from the bottom up, so a tap on jar 1 lifts the 2. In the last two-drop case
// the 3 lands on that 2: a drop counts as a move whether or not the types match. Jar 4 holds four
// pieces and is full, so a drop there is refused and not counted.
TEST_F(Assist, DropsOntoAnotherJarCountPutBacksAndSendHomesDoNot) {
    struct Case {
        const char* what;
        std::vector<int> taps;
        int moves;
    };
    const Case cases[] = {
        {"a lift alone", {1}, 0},
        {"a put back", {1, 1}, 0},
        {"a drop on an empty jar", {1, 3}, 1},
        {"a full jar sends the piece home", {1, 4}, 0},
        {"two drops", {1, 3, 2, 3}, 2},
        {"a tap on an empty jar lifts nothing", {5, 5}, 0},
    };
    for (const Case& c : cases) {
        // A new level for each case, so the move count starts from zero again.
        Start(BoardOf({{1, 2}, {3}, {}, {4, 4, 4, 4}}));
        for (int n : c.taps) Tap(n);
        EXPECT_EQ(History().Moves(), c.moves) << c.what;
    }
}

// Follows one undo through the rules board, the recorded events and the flight of the piece, to
// show that it takes the same path as a player's two taps.
TEST_F(Assist, UndoTakesBackTheLastMoveAsAnOrdinaryLiftAndDrop) {
    Start(BoardOf({{1, 2}, {3}, {}}));
    Tap(1);
    Tap(3);  // the 2 onto the empty jar
    // The first piece must have landed before the undo, so that the second landing waited for
    // below can only be the returning one.
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Events("landing").size() == 1; }, 600));
    ASSERT_EQ(History().Undoable().size(), 1u);
    // Baselines taken before the undo, so the checks count just what the key added.
    const size_t liftsBefore = Events("lift").size(), dropsBefore = Events("drop").size();

    Key(eng::Key::U);
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Ids(3).empty());
    // The presenter saw a lift from jar 3 and a drop on jar 1: its streams and the report too.
    ASSERT_EQ(Events("lift").size(), liftsBefore + 1);
    ASSERT_EQ(Events("drop").size(), dropsBefore + 1);
    EXPECT_EQ(Events("lift").back()["container"], 3);
    EXPECT_EQ(Events("drop").back()["container"], 1);
    // The undo's own drop is counted as a move but is not itself undoable. Otherwise a second U
    // would send the piece out again instead of doing nothing.
    EXPECT_TRUE(History().Undoable().empty());
    EXPECT_EQ(History().Moves(), 2) << "the undo's drop is a move";
    // The piece flies back like any drop and lands on jar 1.
    const int64_t undoFrame = FrameCount();
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Events("landing").size() == 2; }, 600));
    EXPECT_EQ(Events("landing").back()["container"], 1);
    EXPECT_GT(FrameCount(), undoFrame + 10) << "animated, not teleported";

    Key(eng::Key::U);  // nothing left to take back
    EXPECT_EQ(Events("lift").size(), liftsBefore + 1);
}

// A single press does both jobs: the 3 goes back onto jar 2, then the 2 returns from jar 3 to jar
// 1. Taking back the move needs a free hand, so the lifted piece has to go first.
TEST_F(Assist, UndoPutsALiftedPieceBackFirstThenTakesBackTheMove) {
    Start(BoardOf({{1, 2}, {3}, {}}));
    Tap(1);
    Tap(3);
    Tap(2);  // the 3 is in the air
    ASSERT_TRUE(Presenter().Model()->IsPicking());
    Key(eng::Key::U);
    EXPECT_FALSE(Presenter().Model()->IsPicking());
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(2), (std::vector<int>{3}));
    EXPECT_TRUE(Ids(3).empty());
}

// The 3 goes to jar 2 and returns, leaving two moves in the history. Then the 1 from jar 2 becomes
// the fourth in jar 1 and finishes it. That empties the whole history, including the earlier moves
// that did not touch jar 1.
TEST_F(Assist, NothingIsTakenBackPastAFinishedJar) {
    Start(BoardOf({{1, 1, 1}, {1}, {2, 3}}));
    Tap(3);
    Tap(2);  // 3 onto jar 2: undoable
    Tap(2);
    Tap(3);  // and back
    Tap(2);
    Tap(1);  // the last 1 finishes jar 1
    ASSERT_TRUE(Presenter().RulesBoard().IsClear(0));
    EXPECT_TRUE(History().Undoable().empty());
    const size_t lifts = Events("lift").size();
    Key(eng::Key::U);
    EXPECT_EQ(Events("lift").size(), lifts);
    EXPECT_TRUE(Presenter().RulesBoard().IsClear(0));
}

TEST_F(Assist, FollowingTheHintClearsTheLevel) {
    Start(BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}));
    Hint().SetAskGate(nullptr);  // every hint free here: the level's budget has its own tests
    int hints = 0;
    // The limit of 20 ends the loop if the hints ever go round in circles. The check after the
    // loop then fails, and the test does not hang.
    while (!Presenter().RulesBoard().IsLevelClear() && hints < 20) {
        ASSERT_TRUE(AskHint()) << "hint " << hints;
        // Copied, because the shown hint changes on the lift (its glow becomes -1) and is gone
        // after the drop.
        const HintControl::Hint h = *Hint().Shown();
        ASSERT_GE(h.glow, 0);
        // The markers stand at their jars: the sleeve around the one to tap, the arrow above
        // the target.
        eng::SceneNode* glow = NodeNamed("HintGlow");
        eng::SceneNode* arrow = NodeNamed("HintArrow");
        ASSERT_TRUE(glow && arrow);
        EXPECT_TRUE(glow->ActiveSelf() && arrow->ActiveSelf());
        EXPECT_LT(glm::distance(glow->Position(), JarNode(h.glow).Position()), 1e-4f);
        EXPECT_NEAR(arrow->Position().x, JarNode(h.arrow).Position().x, 1e-4f);
        EXPECT_GT(arrow->Position().y, JarNode(h.arrow).Position().y + 1.3f) << "above the mouth";
        Tap(h.glow + 1);
        // Lifting the glowing jar's piece keeps the arrow up.
        ASSERT_TRUE(Hint().Shown().has_value());
        EXPECT_EQ(Hint().Shown()->glow, -1);
        Tap(h.arrow + 1);
        EXPECT_FALSE(Hint().Shown().has_value()) << "the drop takes the hint down";
        ++hints;
    }
    EXPECT_TRUE(Presenter().RulesBoard().IsLevelClear());
    // Each hint is one lift and one drop, and only the drop counts, so moves and hints must agree.
    EXPECT_EQ(History().Moves(), hints);
}

// With a piece in the air there is nothing left to lift, so glow is -1 and its marker is hidden.
// Arrow 0 is jar 1, where the lifted 1 completes the three already there.
TEST_F(Assist, AHintForALiftedPiecePointsWhereItGoes) {
    Start(BoardOf({{1, 1, 1}, {2, 2, 2, 1}, {2}}));
    Tap(2);  // the 1 is in the air over jar 2; it belongs on jar 1
    ASSERT_TRUE(AskHint());
    EXPECT_EQ(Hint().Shown()->glow, -1);
    EXPECT_EQ(Hint().Shown()->arrow, 0);
    EXPECT_FALSE(NodeNamed("HintGlow")->ActiveSelf());
}

// The search is spread over frames. The test steps by hand, not with AskHint, so that it can read
// the size of each frame's slice and keep the largest.
TEST_F(Assist, TheHintOnTheRandomBoardComesInSlicesWithinHalfASecond) {
    const int slice = 300;  // the scene's _expansionsPerFrame
    for (uint64_t seed : {3u, 8u, 21u}) {
        Start(std::nullopt, seed);
        Key(eng::Key::H);
        // Starts at 1 because the key press has already run a frame, and `most` starts from that
        // frame's slice for the same reason.
        int frames = 1;
        uint64_t most = Hint().LastSliceExpansions();
        while (!Hint().Shown() && frames < 30) {
            session_->Step();
            most = std::max(most, Hint().LastSliceExpansions());
            ++frames;
        }
        EXPECT_TRUE(Hint().Shown().has_value()) << "seed " << seed << ": no hint within 30 frames";
        EXPECT_LE(most, static_cast<uint64_t>(slice)) << "seed " << seed;
        // The hinted move is legal on the board.
        BoardState board = Presenter().RulesBoard();
        EXPECT_TRUE(board.IsLegal({Hint().Shown()->glow, Hint().Shown()->arrow}))
            << "seed " << seed;
    }
}

// In this deal the 2 on top of the third jar (index 2) covers a 1. Moving it to index 1 finishes
// the 2s at once. When the 1s are wanted first, it must go to an empty jar, which frees the 1 for
// index 0. So glow is 2 in every case and only the arrow differs.
TEST_F(Assist, TheHintRespectsTheCustomerOnShow) {
    // Finishing the 2s is one move; a customer who wants 1s first makes the 2 go aside.
    const Deal oneMove = BoardOf({{1, 1, 1}, {2, 2, 2}, {1, 2}, {}});
    struct Case {
        const char* what;
        std::vector<int> orders;  ///< the customers' order list of the scene
        int glow, arrow;          ///< board indices; arrow -1: any empty jar
    };
    const Case cases[] = {
        {"no orders: the shortest way, finish the 2s", {}, 2, 1},
        {"the 2s wanted first", {2, 1}, 2, 1},
        {"the 1s wanted first: the 2 must not finish before them", {1, 2}, 2, -1},
        {"a wanted type not on the board binds nothing", {5}, 2, 1},
    };
    for (const Case& c : cases) {
        Start(oneMove);
        // Set after Start, which brings in the level's customers, and before H, so that the search
        // sees these orders.
        SetSceneFields(Customers(), {{"_peopleOrderIds", c.orders}});
        ASSERT_TRUE(AskHint()) << c.what;
        EXPECT_EQ(Hint().Shown()->glow, c.glow) << c.what;
        // Any empty jar serves equally well for the piece set aside, so the test does not tie the
        // solver to a particular one.
        if (c.arrow >= 0)
            EXPECT_EQ(Hint().Shown()->arrow, c.arrow) << c.what;
        else
            EXPECT_TRUE(Presenter().RulesBoard().IsEmpty(Hint().Shown()->arrow)) << c.what;
    }
}

// Checks the order over a whole run of hints, not just the first: whichever jar is finished first
// must hold the type that the first pending customer wants.
TEST_F(Assist, FollowingTheHintsFinishesTheWantedTypeFirst) {
    struct Case {
        const char* what;
        std::optional<Deal> deal;  ///< none: the random level
        std::vector<int> orders;   ///< none: the scene's own
    };
    const Case cases[] = {
        {"two types woven together, the second wanted",
         BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}),
         {2, 1}},
        {"three types, the one at the bottom wanted",
         BoardOf({{3, 1, 2, 1}, {2, 3, 1, 3}, {1, 2, 3, 2}, {}, {}}),
         {3, 2, 1}},
        {"the random level with the scene's own orders", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Start(c.deal);
        if (!c.orders.empty()) SetSceneFields(Customers(), {{"_peopleOrderIds", c.orders}});
        Hint().SetAskGate(nullptr);  // every hint free here: the level's budget has its own tests
        // Read before any move, while the front of the list is still the first customer.
        const int wanted = Customers().PendingOrders().front();
        // Play the hints until a jar is finished (each hint one lift and one drop).
        int finished = -1;
        // Stops at the first finished jar, or after 80 moves. In the second case `finished` is
        // still -1 and the comparison below fails.
        for (int move = 0; move < 80 && finished < 0; ++move) {
            ASSERT_TRUE(AskHint()) << c.what << ": no hint for move " << move;
            const HintControl::Hint h = *Hint().Shown();
            ASSERT_GE(h.glow, 0) << c.what;
            Tap(h.glow + 1);
            Tap(h.arrow + 1);
            const BoardState board = Presenter().RulesBoard();
            // A clear jar holds a single type, so its bottom piece is enough to name it.
            for (int j = 0; j < board.ContainerCount() && finished < 0; ++j)
                if (board.IsClear(j)) finished = board.Stack(j).front();
        }
        EXPECT_EQ(finished, wanted) << c.what;
    }
}

// The test solves the dealt board itself with the optimal option and compares the lengths. The
// board comes from LevelPar, so both searches start from the same deal.
TEST_F(Assist, TheParIsTheProvenMinimumAndTheLabelShowsIt) {
    Start(BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}));
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Par().Done(); }, 600));
    SolveOptions optimal;
    optimal.optimal = true;
    const SolveResult best = Solve(Par().DealtBoard(), optimal);
    ASSERT_TRUE(best.optimal);
    ASSERT_TRUE(Par().Par().has_value());
    EXPECT_EQ(*Par().Par(), static_cast<int>(best.moves.size()));
    EXPECT_TRUE(Par().ParIsOptimal());
    // One more frame after the search is done, so that the label has a chance to take up the new
    // par.
    session_->Step();
    bool found = false;
    for (auto* l : World().FindObjectsOfType<eng::TextLabel>())
        found |= l->text == "Moves 0   Par " + std::to_string(best.moves.size());
    EXPECT_TRUE(found);
}

// The session is built by hand and not with Start, because the listener must be registered before
// the scene loads. It lowers the limit before the first step, so the par search begins with 3000
// expansions.
TEST_F(Assist, TheParOfTheRandomBoardIsTheBestFoundWhenNotProvenAndMarkedSo) {
    // A search too short to prove the 14-jar board: the par is the best it found, marked so.
    session_ = std::make_unique<RecordedSession>(store_, 5);
    World().AddSceneLoadedListener([this](eng::Scene&) {
        SetSceneFields(*World().FindFirstObjectOfType<LevelPar>(), {{"_maxExpansions", 3000}});
    });
    session_->Load("Ingame");
    session_->Step();
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Par().Done(); }, 600));
    ASSERT_TRUE(Par().Par().has_value());
    EXPECT_FALSE(Par().ParIsOptimal());
    const SolveResult fast = Solve(Par().DealtBoard());
    // An unproven par can only be bounded: no lower than the solver's lower bound and no higher
    // than the length of its quick solution. In the label, the tilde before the number marks it as
    // not proven.
    EXPECT_GE(*Par().Par(), fast.lowerBound);
    EXPECT_LE(*Par().Par(), static_cast<int>(fast.moves.size()))
        << "the par search starts from the fast answer";
    session_->Step();
    bool marked = false;
    for (auto* l : World().FindObjectsOfType<eng::TextLabel>())
        marked |= l->text == "Moves 0   Par ~" + std::to_string(*Par().Par());
    EXPECT_TRUE(marked);
}

// Each round trip moves the top piece of jar 1 to the empty jar 3 and back. That costs two moves
// and leaves the board as dealt, so the optimal solution is still par moves long. Three trips
// therefore end at par + 6. One star for that holds only while six moves is more than a quarter of
// the par, so a longer deal would need more trips.
TEST_F(Assist, TheClearPopupShowsMovesParAndStars) {
    struct Case {
        int extraRoundTrips;  ///< moves out and back on top of the par's moves
        int stars;
    };
    for (Case c : {Case{0, 3}, Case{1, 2}, Case{3, 1}}) {
        Start(BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}));
        ASSERT_TRUE(session_->Driver().RunUntil([&] { return Par().Done(); }, 600));
        const int par = *Par().Par();
        for (int i = 0; i < c.extraRoundTrips; ++i) {
            Tap(1);
            Tap(3);
            Tap(3);
            Tap(1);
        }
        SolveOptions optimal;
        optimal.optimal = true;
        // Solved once, before the first tap; the taps then change the live board without affecting
        // the list. The range-for keeps the temporary result alive because `.moves` is a direct
        // member of it.
        for (Move m : Solve(Presenter().RulesBoard(), optimal).moves) {
            Tap(m.from + 1);
            Tap(m.to + 1);
        }
        ASSERT_TRUE(session_->Driver().RunUntil([&] { return !Events("popup").empty(); }, 900));
        session_->Step();
        ClearScore* score = World().FindFirstObjectOfType<ClearScore>();
        ASSERT_NE(score, nullptr) << "the clear popup carries the score";
        const int moves = History().Moves();
        EXPECT_EQ(moves, par + 2 * c.extraRoundTrips);
        EXPECT_EQ(score->Stars(), c.stars) << moves << " moves, par " << par;
        bool scoreShown = false, starsShown = false;
        for (auto* l : World().FindObjectsOfType<eng::TextLabel>()) {
            scoreShown |=
                l->text == "Moves " + std::to_string(moves) + "   Par " + std::to_string(par);
            // Tests how the label begins. Three stars need three filled ones in a row, while for
            // one or two stars only the first is checked here; Stars() above tells those two
            // apart.
            starsShown |= l->text.rfind(c.stars == 3 ? "\u2605\u2605\u2605" : "\u2605", 0) == 0;
        }
        EXPECT_TRUE(scoreShown);
        EXPECT_TRUE(starsShown);
    }
}

// The on-screen buttons are pressed by name through injected script events, and must have the same
// effect as the keys: a hint appears, and the move it led to is taken back.
TEST_F(Assist, TheOnScreenButtonsPressUAndH) {
    Start(BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {}}));
    ScriptEvent hint;
    hint.kind = ScriptEvent::Kind::Button;
    hint.button = "Hint";
    session_->Inject(hint);
    ASSERT_TRUE(session_->Driver().RunUntil([&] { return Hint().Shown().has_value(); }, 30));
    Tap(Hint().Shown()->glow + 1);
    // Read after the lift, which is fine because the arrow stays up until the drop.
    Tap(Hint().Shown()->arrow + 1);
    ASSERT_EQ(History().Undoable().size(), 1u);
    ScriptEvent undo = hint;
    undo.button = "Undo";
    session_->Inject(undo);
    session_->Run(3);
    EXPECT_TRUE(History().Undoable().empty());
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 2, 1, 2}));
}

// At par 45 a quarter is 11.25, so 56 (11 over) still gets two stars and 57 gets one. At par 3 a
// quarter is less than one move, yet 5 gets two stars and 6 gets one, so a small par still allows
// two extra moves. Fewer moves than par gives three stars, and a par of -1 gives none.
TEST(StarRating, ThreeAtParTwoWithinAQuarterOneBeyond) {
    struct Case {
        int moves, par, stars;
    };
    for (Case c : {Case{40, 45, 3}, Case{45, 45, 3}, Case{46, 45, 2}, Case{56, 45, 2},
                   Case{57, 45, 1}, Case{4, 3, 2}, Case{5, 3, 2}, Case{6, 3, 1}, Case{10, -1, 0}})
        EXPECT_EQ(StarsFor(c.moves, c.par), c.stars) << c.moves << " / " << c.par;
}
