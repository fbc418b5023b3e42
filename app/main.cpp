// sortpuzzle: the game. For now only the headless mode exists (see app/HeadlessRun.h and
// app/CommandLine.h for the arguments); any failure is one line on stderr and a non-zero exit.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"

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
    return RunHeadless(*cl);
}
