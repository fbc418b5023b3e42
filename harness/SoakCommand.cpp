/*
 * Plays one seeded soak run from the command line and turns its outcome into a line of JSON or an
 * error with an exit code. The session is built first and lent to the bot, which does all the
 * playing inside Run. Any std::exception, a failed check included, ends in the one catch below, so
 * figures are printed only for a run that reached its end.
 */
#include "harness/SoakCommand.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "harness/SoakBot.h"
#include "platform/core/Random.h"
#include "session/HeadlessSession.h"

int RunSoak(const CommandLine& cl) {
    try {
        eng::ResourceStore& store = eng::ResourceStore::Default();
        if (!cl.contentDir.empty()) store.SetRoot(cl.contentDir);
        // One seed goes to both the session and the bot; a randomly drawn one is still reported in
        // the figures, so that run can be repeated too.
        const uint64_t seed = cl.seed ? *cl.seed : eng::Random::EntropySeed();
        HeadlessSession session(store, seed);
        session.PlayStageDeals();  // stage after stage, as a player meets the game
        SoakBot bot(session, seed);
        // The wall clock only measures the run for its figures; nothing in it reads the time.
        const auto began = std::chrono::steady_clock::now();
        const SoakFigures f = bot.Run(*cl.soak);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // wallSeconds is cut, not rounded, to one decimal: 12.38 becomes 123, then 12.3.
        nlohmann::ordered_json line = {{"seed", f.seed},
                                       {"taps", f.taps},
                                       {"frames", f.frames},
                                       {"reloads", f.reloads},
                                       {"cleared", f.cleared},
                                       {"solverTaps", f.solverTaps},
                                       {"settleFramesMost", f.settleFramesMost},
                                       {"sequenceErrors", f.sequenceErrors},
                                       {"wallSeconds", static_cast<int>(seconds * 10) / 10.0},
                                       {"actions", f.actions}};
        std::printf("%s\n", line.dump().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sortpuzzle: %s\n", e.what());
        return 1;
    }
}
