// Fuzzes a play script the way a headless run uses it: parsed, its length worked out as the
// run does, then played through the real input path on a small level for at most a few
// seconds. A script may be refused (by the parser, or by the session for a container or a
// button the level does not have); anything else it does must not crash or trip a sanitizer.

#include <algorithm>
#include <memory>
#include <string>

#include "fuzz/FuzzInput.h"
#include "harness/HeadlessRun.h"
#include "harness/PlayScript.h"
#include "harness/RecordedSession.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/SessionPrefsStorage.h"
#include "session/HeadlessSession.h"

namespace {
// Seven simulated seconds: the opening and the first taps of the two-jar script.
constexpr int kMostFrames = 420;
// The two-jar board of docs/qa on the Ingame level.
constexpr const char* kDeal = "1,1,1,2;2,2,2,1;;;;;;;;;;;;";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        eng::Log::SetEnabled(false);
        // Nothing a fuzz run saves reaches the player's prefs file.
        eng::PrefsStore::UseDefault(std::make_unique<eng::SessionPrefsStorage>());
        // The default store: the level's components load their own assets (the ramp) from it.
        eng::ResourceStore::Default().SetRoot(SP_SOURCE_DIR "/content");
        return true;
    }();
    (void)once;
    std::string error;
    auto script = ParsePlayScript(fuzz::AsText(data, size), error);
    if (!script) {
        if (error.empty()) fuzz::Broken("a refused script came without a reason");
        return 0;
    }
    const int lastFrame = LastFrame(CommandLine{}, *script);
    if (lastFrame < 0) fuzz::Broken("a run of a negative number of frames");
    if (!script->empty() && lastFrame < script->back().frame)
        fuzz::Broken("the run ends before the script's last event");

    eng::ResourceStore& store = eng::ResourceStore::Default();
    auto deal = ParseDeal(kDeal, error);
    try {
        RecordedSession session(store, 1, deal);
        session.Load("Ingame");
        session.Play(*script, std::min(lastFrame, kMostFrames));
        (void)session.Recorder().Report();
    } catch (const SessionError&) {
        // A container or a button the level does not have: refused with a reason.
    }
    eng::Log::SetEnabled(false);
    return 0;
}
