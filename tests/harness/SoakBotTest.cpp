// The soak bot on the real "Ingame" level: a short seeded run under the sanitizers, and its
// checks catching boards whose model and views disagree and objects a reload left behind.
#include <gtest/gtest.h>

#include <functional>

#include "harness/SoakBot.h"
#include "session/HeadlessSession.h"
#include "tests/support/IngameLevel.h"

using testsupport::BoardOf;

namespace {

// Gives the board checks the shared level fixture under a suite name of their own. Start, World,
// Root, Jar, Key and session_ come from it.
class SoakChecks : public testsupport::IngameLevel {};

}  // namespace

TEST(SoakBot, AShortRunPlaysCleanReloadsAndClearsLevels) {
    eng::ResourceStore store{SP_SOURCE_DIR "/content"};
    const uint64_t seed = 11;
    // The session and the bot get the same fixed seed, so a failing run can be played again.
    HeadlessSession session(store, seed);
    session.PlayStageDeals();
    SoakBot bot(session, seed);
    SoakFigures f;
    try {
        f = bot.Run(2000);
    } catch (const SoakFailure& e) {
        FAIL() << e.what();
    }
    EXPECT_EQ(f.taps, 2000);
    EXPECT_GT(f.reloads, 0);
    EXPECT_GT(f.cleared, 0) << "the solver's moves bring levels to the clear popup";
    EXPECT_GT(f.solverTaps, 0);
    EXPECT_GT(f.actions["undo (U)"], 0);
    EXPECT_GT(f.actions["hint (H)"], 0);
}

TEST_F(SoakChecks, TheBoardCheckNamesWhatDisagrees) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* fault;
    };
    // Each case breaks one link between the model and the views and names the words the check must
    // answer with. The first breaks nothing and shows that an untouched board gives no fault.
    const Case cases[] = {
        {"nothing", [] {}, ""},
        {"a piece view moved off its slot",
         [this] {
             Root().Pieces[0]->Node().SetPosition({9, 9, 9});
         },
         "rests off jar 1 slot 1"},
        {"a piece in two jars",
         [this] { Jar(3).Model()->AppendInitialPiece(Jar(1).Model()->ContainPieces().front()); },
         "two places"},
        {"a piece in no jar", [this] { Jar(2).Model()->RemoveTop(); }, "in no jar"},
        {"a view that names another jar", [this] { Root().Pieces[0]->ContainedTarget = &Jar(2); },
         "belongs to another jar"},
    };
    for (const Case& c : cases) {
        // A new board for each case, so the damage done by one can't show up in the next. The
        // check before breakIt proves that the board started out sound.
        Start(BoardOf({{1, 2}, {3}, {}}));
        session_->Run(2);
        ASSERT_EQ(SoakBot::CheckBoard(World()), "") << c.what;
        c.breakIt();
        const std::string fault = SoakBot::CheckBoard(World());
        // Every string contains the empty string, so the search below would accept any fault for
        // the case that expects none. That case is compared exactly instead.
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

TEST_F(SoakChecks, TheCountsSeeWhatAReloadLeftBehind) {
    Start(BoardOf({{1, 2}, {3}, {}}));
    session_->Run(2);
    // Taken after two frames, and the reload below also gets two, so both counts are of a level at
    // the same age.
    const EngineCounts fresh = EngineCounts::Of(World());
    EXPECT_EQ(fresh.OrphanNodes(), 0);
    EXPECT_EQ(fresh.OrphanComponents(), 0);

    // This reference keeps one view of the old board alive through the reload on R. It is the
    // single orphan component counted below, and letting go of it brings the counts back to the
    // fresh ones.
    eng::Ref<PieceView> kept(Root().Pieces[0].Get());  // as a sequence that never ends would
    Key(eng::Key::R);
    session_->Run(2);
    EngineCounts now = EngineCounts::Of(World());
    EXPECT_FALSE(now.SameAs(fresh));
    EXPECT_EQ(now.OrphanComponents(), 1) << now.Describe();
    kept = nullptr;
    EXPECT_TRUE(EngineCounts::Of(World()).SameAs(fresh));
}
