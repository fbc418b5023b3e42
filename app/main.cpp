// sortpuzzle: the game. Opens a window on the "Ingame" level; --screenshot renders one frame
// to a PNG; --headless runs without any display; --solve answers a board with the solver (see
// app/CommandLine.h for the arguments).
// Any failure is one line on stderr and a non-zero exit.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "harness/HeadlessRun.h"
#include "harness/SoakCommand.h"
#include "harness/SolveCommand.h"
#include "harness/TerminalText.h"
#include "harness/WindowRun.h"
#include "platform/storage/FilePrefsStorage.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/SessionPrefsStorage.h"
#ifdef SP_HAVE_WEB
#include "platform/backends/web/BrowserPrefsStorage.h"
#endif

namespace {
// Names the player's data folder ($XDG_DATA_HOME/sortpuzzle, ~/.local/share/sortpuzzle), where
// the stage number is kept between launches.
constexpr const char* kAppName = "sortpuzzle";
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "sortpuzzle: %s (see --help)\n", TerminalText(error).c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", CommandLineUsage());
        return 0;
    }
#ifdef SP_HAVE_WEB
    // In a browser: IndexedDB, read back by the page before main started.
    eng::PrefsStore::UseDefault(eng::web::BrowserPrefsStorage::ForApp(kAppName));
#else
    // The harness's runs (headless, screenshots) play from the seed, deal and input alone, so
    // the same ones give the same report: they start from nothing saved and keep what they
    // save for the run only, unless SP_PREFS_FILE names a file. The game in a window keeps
    // the player's folder.
    const bool harnessRun = cl->headless || !cl->screenshot.empty() || cl->soak;
    const char* prefsFile = std::getenv("SP_PREFS_FILE");
    if (harnessRun && !(prefsFile && *prefsFile))
        eng::PrefsStore::UseDefault(std::make_unique<eng::SessionPrefsStorage>());
    else
        eng::PrefsStore::UseDefault(eng::FilePrefsStorage::ForApp(kAppName));
#endif
    if (cl->solve) return RunSolve(*cl);
    if (cl->soak) return RunSoak(*cl);
    return cl->headless ? RunHeadless(*cl) : RunWindow(*cl);
}
