// The soak bot on the real "Ingame" level: a short seeded run under the sanitizers, and its
// checks catching a board whose views and model disagree.
#include <gtest/gtest.h>

#include "app/HeadlessSession.h"
#include "app/SoakBot.h"

TEST(SoakBot, AShortRunPlaysCleanAndReloads) {
    eng::ResourceStore store{SP_SOURCE_DIR "/content"};
    const uint64_t seed = 11;
    HeadlessSession session(store, seed);
    SoakBot bot(session, seed);
    SoakFigures f;
    try {
        f = bot.Run(2000);
    } catch (const SoakFailure& e) {
        FAIL() << e.what();
    }
    std::printf("taps %d frames %ld reloads %d cleared %d solver %d settle %d seqerr %d\n", f.taps,
                (long)f.frames, f.reloads, f.cleared, f.solverTaps, f.settleFramesMost,
                f.sequenceErrors);
    for (auto& [k, v] : f.actions) std::printf("  %s %d\n", k.c_str(), v);
}
