#pragma once
// The app's command line:
//   sortpuzzle --headless --scene NAME --frames N [--content DIR]
// --content overrides the SP_CONTENT_DIR setting for where content/ is.

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    std::string scene;
    int frames = 0;
    std::string contentDir;  ///< empty: SP_CONTENT_DIR, else ./content
    bool help = false;
};

/// Usage text (one line per form).
const char* CommandLineUsage();

/// Parses the arguments after the program name; on a bad command line returns nullopt and
/// sets `error` to one line saying what is wrong.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
