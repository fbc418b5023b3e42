/*
 * Carries a headless run from its options to an exit code. The deal and the script are parsed
 * before the session exists, so bad input ends the run before a scene loads; then the snapshots
 * are requested, the scene is loaded and played, and the report is written last. The helpers
 * signal failure by throwing, and RunHeadless turns the exception into one line on stderr and exit
 * code 1.
 */
#include "app/HeadlessRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/HeadlessSession.h"

namespace {

constexpr int kTailFrames = 10 * 60;  // without --frames: 10 simulated seconds after the last event

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SessionError("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

RunInputs ReadRunInputs(const CommandLine& cl) {
    RunInputs in;
    std::string error;
    // The condition assigns and tests in.deal at once; without --deal the parser is not called and
    // in.deal stays unset.
    if (cl.deal && !(in.deal = ParseDeal(*cl.deal, error))) throw SessionError(error);
    if (!cl.inputFile.empty()) {
        auto parsed = ParsePlayScript(ReadFile(cl.inputFile), error);
        if (!parsed) throw SessionError(cl.inputFile + ": " + error);
        in.script = std::move(*parsed);
    }
    return in;
}

void RequestSnapshots(const CommandLine& cl, HeadlessSession& session) {
    if (cl.snapshotFrames.empty()) return;
    session.Recorder().SetSnapshots(cl.snapshotFrames, cl.snapshotNodes.empty()
                                                           ? std::vector<std::string>{"*"}
                                                           : cl.snapshotNodes);
}

void WriteReport(const CommandLine& cl, HeadlessSession& session) {
    if (cl.reportFile.empty()) return;
    nlohmann::json report = session.Recorder().Report();
    std::ofstream out(cl.reportFile, std::ios::binary | std::ios::trunc);
    out << report.dump(2) << "\n";
    // One check after the flush is enough, because a failed open or write leaves the stream in a
    // failed state.
    if (!out.flush()) throw SessionError("cannot write " + cl.reportFile);
}

int RunHeadless(const CommandLine& cl) {
    try {
        auto [deal, script] = ReadRunInputs(cl);

        eng::ResourceStore& store = eng::ResourceStore::Default();
        if (!cl.contentDir.empty()) store.SetRoot(cl.contentDir);
        HeadlessSession session(store, cl.seed, deal);
        RequestSnapshots(cl, session);
        session.Load(cl.scene);
        // With the last event at frame 120 this gives 720 frames, and an empty script gives 600.
        // Taking back() as the latest event counts on the script being in frame order.
        int frames =
            cl.frames ? *cl.frames : (script.empty() ? 0 : script.back().frame) + kTailFrames;
        session.Play(script, frames);

        WriteReport(cl, session);
        std::printf("ran %d frames of scene %s (%zu events)\n", frames, cl.scene.c_str(),
                    session.Recorder().Events().size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sortpuzzle: %s\n", e.what());
        return 1;
    }
}
