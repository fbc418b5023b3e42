// sortpuzzle: the game. Opens a window on the "Ingame" level; --screenshot renders one frame
// to a PNG; --headless runs without any display (see app/CommandLine.h for the arguments).
// Any failure is one line on stderr and a non-zero exit.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/WindowRun.h"
#include "platform/storage/FilePrefsStorage.h"
#include "platform/storage/PrefsStore.h"

namespace {
// Names the player's data folder ($XDG_DATA_HOME/sortpuzzle, ~/.local/share/sortpuzzle), where
// the stage number is kept between launches.
constexpr const char* kAppName = "sortpuzzle";
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "sortpuzzle: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", CommandLineUsage());
        return 0;
    }
    eng::PrefsStore::UseDefault(eng::FilePrefsStorage::ForApp(kAppName));
    return cl->headless ? RunHeadless(*cl) : RunWindow(*cl);
}
