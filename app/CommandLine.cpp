/*
 * Turns the program's arguments into a checked CommandLine or one line of error text.
 * ParseCommandLine first walks the arguments once, storing each option and checking its value on
 * its own through the small parsers above it. After the loop it checks how the options combine, so
 * their order on the command line does not matter there. The first problem found sets the error
 * and ends the parse, and the half-filled result is dropped. The scene default comes last, because
 * the soak check must still see whether a scene was given.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// A day at 60 frames per second is plenty for a headless run.
constexpr long kMaxFrames = 60L * 60 * 60 * 24;
// An hour is far more than any board needs; capacities and ids as the solver can hold them.
constexpr unsigned long long kMaxBudgetMs = 60ULL * 60 * 1000;
constexpr unsigned long long kMaxCapacity = 1000;
// The largest 32-bit int, so the cast in ParseIds keeps the value.
constexpr unsigned long long kMaxTypeId = 2147483647ULL;
constexpr unsigned long long kMaxAutoplayInterval = 600;  // ten seconds between taps
constexpr unsigned long long kMaxStage = 1000000;         // the ramp's own limit
constexpr unsigned long long kMaxSoakTaps = 100000000;    // a hundred million inputs

// Reads a decimal number from 0 to max and writes out only on success. A leading sign is refused
// up front because strtoull would accept "-1" and wrap it to a huge value.
bool ParseWhole(const std::string& v, unsigned long long max, unsigned long long& out) {
    if (v.empty() || v[0] == '-' || v[0] == '+') return false;
    // strtoull sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    // Parsing stops at the first non-digit, so "12x" leaves end on the x and fails. The ERANGE
    // test matters when max is ~0ULL: an overflow returns that same value, which n > max would let
    // through.
    if (*end != '\0' || errno == ERANGE || n > max) return false;
    out = n;
    return true;
}

// "a,b,c" -> {"a", "b", "c"}, spaces around each item dropped; false for an empty item.
bool SplitList(const std::string& v, std::vector<std::string>& out) {
    // Appends to out without clearing it, so giving --snapshot-nodes twice joins both lists. Items
    // before a bad one stay in out; the caller drops them with the whole result.
    size_t start = 0;
    while (true) {
        size_t comma = v.find(',', start);
        std::string item =
            v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // " b " gives first = last = 1 and becomes "b". An item of spaces only has no first and is
        // refused, as is the empty item after a trailing comma: in "a," start becomes 2, the
        // length, where substr still returns an empty string.
        size_t first = item.find_first_not_of(' '), last = item.find_last_not_of(' ');
        if (first == std::string::npos) return false;
        out.push_back(item.substr(first, last - first + 1));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

/// "3,1,2" -> {3, 1, 2}: type ids from 1.
bool ParseIds(const std::string& v, std::vector<int>& out) {
    // Starts afresh, unlike SplitList, so a repeated --order replaces the earlier one.
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = v.find(',', start);
        unsigned long long id = 0;
        // ParseWhole has no lower limit, so an id of 0 is refused separately.
        if (!ParseWhole(
                v.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                kMaxTypeId, id) ||
            id == 0)
            return false;
        out.push_back(static_cast<int>(id));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}
}  // namespace

// Written by hand: an option added to ParseCommandLine has to be added here too.
const char* CommandLineUsage() {
    return "usage: sortpuzzle [--scene NAME] [--size WxH] [--frames N] [--seed N]   (a window)\n"
           "       sortpuzzle --screenshot FILE.png [--frames N] [--size WxH] [--scene NAME] "
           "[--seed N] [--deal ...] [--input FILE] [--report FILE]\n"
           "       sortpuzzle --headless --scene NAME [--seed N] [--deal \"1,1,1,2;3,3;;...\"] "
           "[--input FILE] [--frames N] [--report FILE] [--content DIR] [--autoplay "
           "[--autoplay-interval N]]\n"
           "       sortpuzzle --solve --deal \"1,2;2,1;;\" [--order 3,1,2,...] [--optimal] "
           "[--budget-ms N] [--capacity N] [--scene NAME] [--solve-taps-json FILE]\n"
           "       sortpuzzle --soak TAPS [--seed N] [--content DIR]\n"
           "       any run that plays a level (not --soak) also: --stage N (start at stage N)\n"
           "       with --report also: --snapshot-frames 1,30,60 [--snapshot-nodes "
           "\"Cannon,Jar*,Piece*\"]\n"
           "--seed N replays a run's random deal; without it each launch (headless too) draws a\n"
           "seed from the system and names it in a log line and in the --report's \"seed\".";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    bool autoplayIntervalGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --deal's value may be empty or start with anything but "--".
        auto value = [&](const char* what) -> const std::string* {
            // Refusing "--" keeps a forgotten value from swallowing the next option: "--scene
            // --headless" fails with "--scene needs a scene name". A single dash is let through
            // and left to the option's own check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Moves i onto the value so that the loop does not read it as an option.
            return &args[++i];
        };
        const std::string* v = nullptr;
        // A count from 1 to `max`: "--soak wants a whole number of taps from 1 to ...".
        auto count = [&](const char* needs, const char* unit,
                         unsigned long long max) -> std::optional<int> {
            // Assigns the outer v, so the message below can quote the text that was given.
            if (!(v = value(needs))) return std::nullopt;
            unsigned long long n = 0;
            if (!ParseWhole(*v, max, n) || n == 0) {
                error = a + " wants a whole number" + unit + " from 1 to " + std::to_string(max) +
                        ", not \"" + *v + "\"";
                return std::nullopt;
            }
            // The largest max passed in is kMaxSoakTaps, which fits an int.
            return static_cast<int>(n);
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--scene") {
            if (!(v = value("a scene name"))) return std::nullopt;
            cl.scene = *v;
        } else if (a == "--content") {
            if (!(v = value("a folder"))) return std::nullopt;
            cl.contentDir = *v;
        } else if (a == "--input") {
            if (!(v = value("a file"))) return std::nullopt;
            cl.inputFile = *v;
        } else if (a == "--report") {
            if (!(v = value("a file"))) return std::nullopt;
            cl.reportFile = *v;
        } else if (a == "--deal") {
            if (!(v = value("a deal such as \"1,1,1,2;3,3;;4\""))) return std::nullopt;
            cl.deal = *v;
        } else if (a == "--screenshot") {
            if (!(v = value("a PNG file"))) return std::nullopt;
            cl.screenshot = *v;
        } else if (a == "--size") {
            if (!(v = value("a size such as 540x960"))) return std::nullopt;
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
            // for the height, which ParseWhole refuses.
            size_t x = v->find('x');
            unsigned long long w = 0, h = 0;
            if (x == std::string::npos || !ParseWhole(v->substr(0, x), 8192, w) ||
                !ParseWhole(v->substr(x + 1), 8192, h) || w == 0 || h == 0) {
                error = "--size wants WIDTHxHEIGHT from 1x1 to 8192x8192, not \"" + *v + "\"";
                return std::nullopt;
            }
            cl.width = static_cast<int>(w);
            cl.height = static_cast<int>(h);
        } else if (a == "--seed") {
            if (!(v = value("a number"))) return std::nullopt;
            unsigned long long n = 0;
            // The full 64-bit range is open, and 0 is a seed like any other.
            if (!ParseWhole(*v, ~0ULL, n)) {
                error = "--seed wants a whole number from 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            cl.seed = n;
        } else if (a == "--frames") {
            if (!(v = value("a number of frames"))) return std::nullopt;
            unsigned long long n = 0;
            // 0 is accepted and stored as a set value, which differs from leaving --frames out.
            // The limit is 5184000, so the cast to int below holds.
            if (!ParseWhole(*v, kMaxFrames, n)) {
                error = "--frames wants a whole number from 0 to " + std::to_string(kMaxFrames) +
                        ", not \"" + *v + "\"";
                return std::nullopt;
            }
            cl.frames = static_cast<int>(n);
        } else if (a == "--snapshot-frames") {
            if (!(v = value("frame numbers such as 1,30,60"))) return std::nullopt;
            std::vector<std::string> items;
            bool ok = SplitList(*v, items);
            for (const auto& item : items) {
                unsigned long long n = 0;
                // Once ok is false it stays false and ParseWhole is skipped: "1,x,60" pushes 1, 0,
                // 0. Those zeros go no further, since the error below drops cl.
                ok = ok && ParseWhole(item, kMaxFrames, n) && n > 0;
                cl.snapshotFrames.push_back(static_cast<int64_t>(n));
            }
            if (!ok) {
                error = "--snapshot-frames wants frame numbers from 1 to " +
                        std::to_string(kMaxFrames) + " separated by commas, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--snapshot-nodes") {
            if (!(v = value("node names or paths such as \"Cannon,Jar*,Piece*\"")))
                return std::nullopt;
            if (!SplitList(*v, cl.snapshotNodes)) {
                error = "--snapshot-nodes wants globs separated by commas, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--autoplay-interval") {
            std::optional<int> n = count("a number of frames", " of frames", kMaxAutoplayInterval);
            if (!n) return std::nullopt;
            cl.autoplayInterval = *n;
            // autoplayInterval already holds a default of 20, so its value cannot tell whether the
            // option was given, as with "--autoplay-interval 20".
            autoplayIntervalGiven = true;
        } else if (a == "--stage") {
            std::optional<int> n = count("a stage number", "", kMaxStage);
            if (!n) return std::nullopt;
            cl.stage = n;
        } else if (a == "--solve") {
            cl.solve = true;
        } else if (a == "--optimal") {
            cl.optimal = true;
        } else if (a == "--order") {
            if (!(v = value("type ids such as 3,1,2"))) return std::nullopt;
            if (!ParseIds(*v, cl.order)) {
                error = "--order wants type ids from 1 separated by commas, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--solve-taps-json") {
            if (!(v = value("a file to write"))) return std::nullopt;
            cl.solveTapsJson = *v;
        } else if (a == "--budget-ms") {
            std::optional<int> n = count("a number of milliseconds", "", kMaxBudgetMs);
            if (!n) return std::nullopt;
            cl.budgetMs = n;
        } else if (a == "--capacity") {
            std::optional<int> n = count("a number of pieces", "", kMaxCapacity);
            if (!n) return std::nullopt;
            cl.capacity = n;
        } else if (a == "--soak") {
            std::optional<int> n = count("a number of taps", " of taps", kMaxSoakTaps);
            if (!n) return std::nullopt;
            cl.soak = n;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Help skips the combination checks below, but not the loop above: "--help --bogus" still
    // fails on the unknown argument.
    if (cl.help) return cl;
    // For the optionals this asks whether they are set, not what they hold.
    const bool solveOnly =
        !cl.order.empty() || cl.optimal || cl.budgetMs || cl.capacity || !cl.solveTapsJson.empty();
    if (!cl.solve && solveOnly) {
        error = "--order, --optimal, --budget-ms, --capacity and --solve-taps-json go with --solve";
        return std::nullopt;
    }
    if (cl.solve) {
        if (cl.headless || !cl.screenshot.empty() || !cl.inputFile.empty() || cl.frames ||
            !cl.reportFile.empty()) {
            error =
                "--solve prints its answer: leave out --headless, --screenshot, --input, --frames "
                "and --report";
            return std::nullopt;
        }
        // An empty --deal "" counts as given, because the optional is set.
        if (!cl.deal) {
            error = "--solve needs --deal";
            return std::nullopt;
        }
    }
    if (cl.stage && cl.solve) {
        error = "--stage plays a level: leave out --solve";
        return std::nullopt;
    }
    // Has to run before the scene default is filled in below; after it, scene would never be empty
    // here and each soak run would be refused.
    if (cl.soak) {
        if (cl.headless || cl.solve || cl.autoplay || !cl.screenshot.empty() ||
            !cl.inputFile.empty() || cl.frames || !cl.reportFile.empty() || cl.deal ||
            !cl.scene.empty() || cl.stage) {
            error = "--soak plays the Ingame level by itself: it takes only --seed and --content";
            return std::nullopt;
        }
        // Leaves with scene still empty, so the "--scene NAME is required" check must not be moved
        // above this point.
        return cl;
    }
    // Comes before the --headless check, so a lone --autoplay-interval is told about --autoplay
    // first.
    if (autoplayIntervalGiven && !cl.autoplay) {
        error = "--autoplay-interval goes with --autoplay";
        return std::nullopt;
    }
    if (cl.autoplay && !cl.headless) {
        error = "--autoplay plays in --headless runs";
        return std::nullopt;
    }
    if (cl.headless && !cl.screenshot.empty()) {
        error = "--screenshot draws with the window backend: leave out --headless";
        return std::nullopt;
    }
    // Neither headless nor a screenshot means the window, where --input is refused.
    if (!cl.headless && cl.screenshot.empty() && !cl.inputFile.empty()) {
        error = "--input plays in --headless or --screenshot runs, not in the window";
        return std::nullopt;
    }
    // The two snapshot checks form a chain: nodes need frames and frames need a report, so
    // --snapshot-nodes alone is first asked for frames and then for --report.
    if (!cl.snapshotNodes.empty() && cl.snapshotFrames.empty()) {
        error = "--snapshot-nodes needs --snapshot-frames";
        return std::nullopt;
    }
    if (!cl.snapshotFrames.empty() && cl.reportFile.empty()) {
        error = "--snapshot-frames writes into the report: add --report FILE";
        return std::nullopt;
    }
    // Window, screenshot and --solve runs get the default, so the check after this can fail only
    // for a headless run.
    if (!cl.headless && cl.scene.empty()) cl.scene = "Ingame";
    if (cl.scene.empty()) {
        error = "--scene NAME is required";
        return std::nullopt;
    }
    return cl;
}
