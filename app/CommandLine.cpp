#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {
// A day at 60 frames per second is plenty for a headless run.
constexpr long kMaxFrames = 60L * 60 * 60 * 24;
}  // namespace

const char* CommandLineUsage() {
    return "usage: sortpuzzle --headless --scene NAME --frames N [--content DIR]";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    bool haveFrames = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v) return std::nullopt;
            cl.scene = *v;
        } else if (a == "--content") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            cl.contentDir = *v;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return std::nullopt;
            errno = 0;
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            if (v->empty() || *end != '\0' || errno == ERANGE || n < 0 || n > kMaxFrames) {
                error = "--frames wants a whole number from 0 to " + std::to_string(kMaxFrames) +
                        ", not \"" + *v + "\"";
                return std::nullopt;
            }
            cl.frames = static_cast<int>(n);
            haveFrames = true;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (cl.help) return cl;
    if (!cl.headless) {
        error = "only the headless mode exists so far: pass --headless";
        return std::nullopt;
    }
    if (cl.scene.empty()) {
        error = "--scene NAME is required";
        return std::nullopt;
    }
    if (!haveFrames) {
        error = "--frames N is required";
        return std::nullopt;
    }
    return cl;
}
