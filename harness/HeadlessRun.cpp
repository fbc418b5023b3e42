/*
 * Drives one run from a parsed command line to a process exit code. The deal and the script are
 * read and checked before a session exists; then the recorder's snapshots are set up, the scene
 * loads, and the frames play from the script alone or with the autoplayer tapping as well. The
 * report is taken from the session's recorder once the frames have run. Helpers fail by throwing
 * SessionError, which RunHeadless turns into a stderr line and exit code 1, while recorded task
 * failures only change the exit code at the end.
 */
#include "harness/HeadlessRun.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/ZKPopupManager.h"
#include "harness/AutoPlayer.h"
#include "harness/OutputFile.h"
#include "harness/PlayScript.h"
#include "harness/RecordedSession.h"
#include "harness/TerminalText.h"
#include "platform/storage/FileSizeLimits.h"
#include "session/HeadlessSession.h"

namespace {

constexpr int kTailFrames = 10 * 60;  // without --frames: 10 simulated seconds after the last event
constexpr int kAutoplayTailFrames = 10 * 60;      // --autoplay: at most, after the level is cleared
constexpr int kAfterPopupFrames = 30;             // --autoplay: after the clear popup shows
constexpr int kMaxAutoplayFrames = 60 * 60 * 60;  // --autoplay gives up after an hour of play
static_assert(kMaxScriptFrame == CommandLine::kMaxFrames, "a script plays within --frames");
// LastFrame adds the two as ints, so the largest script frame has to leave room for the tail.
static_assert(kMaxScriptFrame <= INT_MAX - kTailFrames, "the last event's frame plus the tail");

std::string ReadInputScript(const std::string& path) {
    // A pipe or device would block the run on its read: only a regular file is read.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // exists() is false for a missing path, so that case passes here and is left to the read below
    // to report.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw SessionError(path + " is not a regular file");
    std::string error;
    auto text = eng::ReadFileWithinLimit(path, eng::FileSizeLimits::kInputScript, "input scripts",
                                         path, error);
    if (!text) throw SessionError(error);
    return std::move(*text);
}

// A missing manager and a popup handle that resolves to nothing both count as not showing, so this
// can be polled before each frame in any scene.
bool ClearPopupShows() {
    ZKPopupManager* popups = ZKPopupManager::I();
    ClearPopup* popup = popups ? popups->GetClearPopup().TryGet() : nullptr;
    return popup && popup->Node().ActiveInHierarchy();
}

/// --autoplay: the autoplayer taps before each frame; without --frames the run ends half a
/// second after the clear popup shows (at most 10 simulated seconds after the level is
/// cleared), or when the autoplayer gives up. Returns the frames run.
int PlayByItself(const CommandLine& cl, HeadlessSession& session,
                 const std::vector<ScriptEvent>& script) {
    AutoPlayer player(session, cl.autoplayInterval);
    const int lastFrame = cl.frames ? *cl.frames : kMaxAutoplayFrames;
    // Both are absolute frame counts once set, and -1 until then; the tests below set each one at
    // most once.
    int64_t tailEnds = -1, popupFrame = -1;
    const int64_t ran = session.Play(script, lastFrame, [&] {
        player.BeforeFrame();
        // With --frames the run keeps its full length even after a clear or a failure; a failure
        // is thrown only afterwards.
        if (cl.frames) return true;
        const int64_t frame = session.World().GetTime().frameCount;
        // Cleared at frame 1000, the tail ends at 1600; if the popup is first seen at 1090, the
        // run ends at 1120 instead. Giving up adds no tail, so the return below is false in the
        // same call.
        if (player.Finished() && tailEnds < 0)
            tailEnds = frame + (player.Cleared() ? kAutoplayTailFrames : 0);
        if (tailEnds >= 0 && popupFrame < 0 && ClearPopupShows()) popupFrame = frame;
        return tailEnds < 0 ||
               (frame < tailEnds && (popupFrame < 0 || frame < popupFrame + kAfterPopupFrames));
    });
    if (!player.Failure().empty()) throw SessionError("--autoplay: " + player.Failure());
    // With --frames an uncleared level is no error, because the caller chose where to stop.
    if (!player.Cleared() && !cl.frames)
        throw SessionError("--autoplay: the level was not cleared within " +
                           std::to_string(lastFrame) + " frames");
    return static_cast<int>(ran);
}

}  // namespace

RunInputs ReadRunInputs(const CommandLine& cl) {
    RunInputs in;
    std::string error;
    // The && skips parsing without --deal, which leaves the deal empty; a deal that was given but
    // does not parse throws.
    if (cl.deal && !(in.deal = ParseDeal(*cl.deal, error))) throw SessionError(error);
    if (!cl.inputFile.empty()) {
        auto parsed = ParsePlayScript(ReadInputScript(cl.inputFile), error);
        if (!parsed) throw SessionError(cl.inputFile + ": " + error);
        in.script = std::move(*parsed);
    }
    return in;
}

void RequestSnapshots(const CommandLine& cl, HeadlessSession& session) {
    if (cl.snapshotFrames.empty()) return;
    // A star cannot cross a '/', but patterns are also tried on bare names, so "*" takes nodes at
    // any depth.
    RecorderOf(session).SetSnapshots(cl.snapshotFrames, cl.snapshotNodes.empty()
                                                            ? std::vector<std::string>{"*"}
                                                            : cl.snapshotNodes);
}

void WriteReport(const CommandLine& cl, HeadlessSession& session) {
    if (cl.reportFile.empty()) return;
    nlohmann::json report = RecorderOf(session).Report();
    std::string error;
    if (!WriteOutputFile(cl.reportFile, report.dump(2) + "\n", error)) throw SessionError(error);
}

int LastFrame(const CommandLine& cl, const std::vector<ScriptEvent>& script) {
    // A last event at frame 200 gives 800, an empty script 600. The script has to be in frame
    // order, since back() is taken as the latest event.
    return cl.frames ? *cl.frames : (script.empty() ? 0 : script.back().frame) + kTailFrames;
}

int PlayedExitCode(HeadlessSession& session) {
    return RecorderOf(session).TaskErrors().empty() ? 0 : kTaskErrorsExit;
}

int RunHeadless(const CommandLine& cl) {
    try {
        auto [deal, script] = ReadRunInputs(cl);

        eng::ResourceStore& store = eng::ResourceStore::Default();
        // The content root is set before the session is built on the store; snapshots and the
        // start stage are set before Load, so they are in place when the scene comes up.
        if (!cl.contentDir.empty()) store.SetRoot(cl.contentDir);
        RecordedSession session(store, cl.seed, deal);
        RequestSnapshots(cl, session);
        if (cl.stage) session.StartAtStage(*cl.stage);
        session.Load(cl.scene);
        int frames = LastFrame(cl, script);
        if (cl.autoplay) {
            frames = PlayByItself(cl, session, script);
        } else {
            session.Play(script, frames);
        }

        WriteReport(cl, session);
        std::printf("ran %d frames of scene %s (%zu events)\n", frames,
                    TerminalText(cl.scene).c_str(), session.Recorder().Events().size());
        return PlayedExitCode(session);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sortpuzzle: %s\n", TerminalText(e.what()).c_str());
        return 1;
    }
}
