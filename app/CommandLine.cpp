#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

// The options are one table (kOptions below): each row says how its value is read, what the
// usage text shows of it, the runs it goes with and what it says when given to another run.
// The usage text and every "goes with" check are made from the table; a new option is one row.

namespace {
// An hour is far more than any board needs; capacities and ids as the solver can hold them.
constexpr unsigned long long kMaxBudgetMs = 60ULL * 60 * 1000;
constexpr unsigned long long kMaxCapacity = 1000;
constexpr unsigned long long kMaxTypeId = 2147483647ULL;
constexpr unsigned long long kMaxAutoplayInterval = 600;  // ten seconds between taps
constexpr unsigned long long kMaxStage = 1000000;         // the ramp's own limit
constexpr unsigned long long kMaxSoakTaps = 100000000;    // a hundred million inputs
// Ten seconds of frames: enough to follow any effect frame by frame; the recorder also caps
// the nodes all snapshots hold together (PlayRecorder::kMaxSnapshotNodes).
constexpr size_t kMaxSnapshotFrames = 600;

// Digits only: strtoull alone would skip blanks and take a sign (" -1" as 2^64 - 1).
bool ParseWhole(const std::string& v, unsigned long long max, unsigned long long& out) {
    if (v.empty() || v[0] < '0' || v[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v.c_str(), &end, 10);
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
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = v.find(',', start);
        unsigned long long id = 0;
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

// ---- The runs an option goes with -------------------------------------------------------

/// The five kinds of run; a command line is the first of --soak, --solve, --headless,
/// --screenshot that it names, else the window.
enum Run : unsigned {
    kWindow = 1,
    kScreenshot = 2,
    kHeadless = 4,
    kSolve = 8,
    kSoak = 16,
    kLevelRuns = kWindow | kScreenshot | kHeadless,
    kAnyRun = kLevelRuns | kSolve | kSoak,
};

Run RunOf(const CommandLine& cl) {
    if (cl.soak) return kSoak;
    if (cl.solve) return kSolve;
    if (cl.headless) return kHeadless;
    if (!cl.screenshot.empty()) return kScreenshot;
    return kWindow;
}

/// What an option says when given to a run in `runs`.
struct Refusal {
    unsigned runs = 0;
    const char* message = nullptr;
};

constexpr const char* kSolveOnly =
    "--order, --optimal, --budget-ms, --capacity and --solve-taps-json go with --solve";
constexpr const char* kSolvePrints =
    "--solve prints its answer: leave out --headless, --screenshot, --input, --frames and "
    "--report";
constexpr const char* kSoakAlone =
    "--soak plays the Ingame level by itself: it takes only --seed and --content";
constexpr const char* kSolveNeedsDeal = "--solve needs --deal";
constexpr const char* kStageNotSolve = "--stage plays a level: leave out --solve";
constexpr const char* kIntervalNeedsAutoplay = "--autoplay-interval goes with --autoplay";
constexpr const char* kAutoplayHeadless = "--autoplay plays in --headless runs";
constexpr const char* kScreenshotNotHeadless =
    "--screenshot draws with the window backend: leave out --headless";
constexpr const char* kInputNotWindow =
    "--input plays in --headless or --screenshot runs, not in the window";
constexpr const char* kLeaveOutDraws =
    "--leave-out draws with the window backend: leave out --headless";
constexpr const char* kUnpacedWindow =
    "--unpaced goes with the window, not a --headless or "
    "--screenshot run";
constexpr const char* kNodesNeedFrames = "--snapshot-nodes needs --snapshot-frames";
constexpr const char* kFramesNeedReport =
    "--snapshot-frames writes into the report: add --report FILE";
/// When a command line is wrong in several ways, the first of these is the one it says.
constexpr const char* kCheckOrder[] = {
    kSolveOnly,       kSolvePrints,           kSolveNeedsDeal,   kStageNotSolve,
    kSoakAlone,       kIntervalNeedsAutoplay, kAutoplayHeadless, kScreenshotNotHeadless,
    kInputNotWindow,  kLeaveOutDraws,         kUnpacedWindow,    kNodesNeedFrames,
    kFramesNeedReport};

// ---- Reading values ---------------------------------------------------------------------

/// Reads one option's value into the command line; on a bad value sets `error` and returns
/// false. `name` is the option as given.
using ReadValue = bool (*)(const std::string& name, const std::string& v, CommandLine& cl,
                           std::string& error);
using SetFlag = void (*)(CommandLine& cl);

/// A count from 1 to `max`: "--soak wants a whole number of taps from 1 to ...".
bool ReadCount(const std::string& name, const std::string& v, const char* unit,
               unsigned long long max, int& out, std::string& error) {
    unsigned long long n = 0;
    if (!ParseWhole(v, max, n) || n == 0) {
        error = name + " wants a whole number" + unit + " from 1 to " + std::to_string(max) +
                ", not \"" + v + "\"";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

template <std::optional<int> CommandLine::*field, unsigned long long max>
bool ReadOptionalCount(const std::string& name, const std::string& v, CommandLine& cl,
                       std::string& error, const char* unit) {
    int n = 0;
    if (!ReadCount(name, v, unit, max, n, error)) return false;
    cl.*field = n;
    return true;
}

bool ReadSize(const std::string&, const std::string& v, CommandLine& cl, std::string& error) {
    size_t x = v.find('x');
    unsigned long long w = 0, h = 0;
    if (x == std::string::npos || !ParseWhole(v.substr(0, x), 8192, w) ||
        !ParseWhole(v.substr(x + 1), 8192, h) || w == 0 || h == 0) {
        error = "--size wants WIDTHxHEIGHT from 1x1 to 8192x8192, not \"" + v + "\"";
        return false;
    }
    cl.width = static_cast<int>(w);
    cl.height = static_cast<int>(h);
    return true;
}

bool ReadSeed(const std::string&, const std::string& v, CommandLine& cl, std::string& error) {
    unsigned long long n = 0;
    if (!ParseWhole(v, ~0ULL, n)) {
        error = "--seed wants a whole number from 0, not \"" + v + "\"";
        return false;
    }
    cl.seed = n;
    return true;
}

bool ReadFrames(const std::string&, const std::string& v, CommandLine& cl, std::string& error) {
    unsigned long long n = 0;
    if (!ParseWhole(v, CommandLine::kMaxFrames, n)) {
        error = "--frames wants a whole number from 0 to " +
                std::to_string(CommandLine::kMaxFrames) + ", not \"" + v + "\"";
        return false;
    }
    cl.frames = static_cast<int>(n);
    return true;
}

bool ReadSnapshotFrames(const std::string&, const std::string& v, CommandLine& cl,
                        std::string& error) {
    std::vector<std::string> items;
    bool ok = SplitList(v, items);
    for (const auto& item : items) {
        unsigned long long n = 0;
        ok = ok && ParseWhole(item, CommandLine::kMaxFrames, n) && n > 0;
        cl.snapshotFrames.push_back(static_cast<int64_t>(n));
    }
    if (!ok) {
        error = "--snapshot-frames wants frame numbers from 1 to " +
                std::to_string(CommandLine::kMaxFrames) + " separated by commas, not \"" + v + "\"";
        return false;
    }
    std::vector<int64_t> frames = cl.snapshotFrames;
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    if (frames.size() > kMaxSnapshotFrames) {
        error = "--snapshot-frames takes at most " + std::to_string(kMaxSnapshotFrames) +
                " frames, not " + std::to_string(frames.size());
        return false;
    }
    return true;
}

bool ReadSnapshotNodes(const std::string&, const std::string& v, CommandLine& cl,
                       std::string& error) {
    if (!SplitList(v, cl.snapshotNodes)) {
        error = "--snapshot-nodes wants globs separated by commas, not \"" + v + "\"";
        return false;
    }
    return true;
}

bool ReadOrder(const std::string&, const std::string& v, CommandLine& cl, std::string& error) {
    if (!ParseIds(v, cl.order)) {
        error = "--order wants type ids from 1 separated by commas, not \"" + v + "\"";
        return false;
    }
    return true;
}

/// The "needs" text of the option `name` (defined after the table).
const char* NeedsOf(const std::string& name);

template <std::string CommandLine::*field>
bool ReadText(const std::string&, const std::string& v, CommandLine& cl, std::string&) {
    cl.*field = v;
    return true;
}

/// A file or folder: an empty one is refused as a missing one, not taken as "not given".
template <std::string CommandLine::*field>
bool ReadPath(const std::string& name, const std::string& v, CommandLine& cl, std::string& error) {
    if (v.empty()) {
        error = name + " needs " + NeedsOf(name);
        return false;
    }
    cl.*field = v;
    return true;
}

// The deal parser reads each id with strtol, which would take "+1" or " 1": a sign or a
// blank is refused here as the parser words its other refusals.
bool ReadDeal(const std::string&, const std::string& v, CommandLine& cl, std::string& error) {
    const size_t bad = v.find_first_of("+ \t\n\v\f\r");
    if (bad != std::string::npos) {
        const size_t start = v.find_last_of(",;", bad) + 1;  // npos + 1 == 0
        const size_t end = v.find_first_of(",;", bad);
        const auto container = std::count(v.begin(), v.begin() + static_cast<long>(bad), ';') + 1;
        error = "--deal: container " + std::to_string(container) + ": \"" +
                v.substr(start, end == std::string::npos ? std::string::npos : end - start) +
                "\" is not a type id (a whole number from 1)";
        return false;
    }
    cl.deal = v;
    return true;
}

bool ReadLeaveOut(const std::string&, const std::string& v, CommandLine& cl, std::string& error) {
    std::vector<std::string> items;
    bool ok = SplitList(v, items);
    for (const auto& item : items) {
        auto part = eng::RenderPartNamed(item);
        ok = ok && part;
        if (part) cl.leaveOut.Add(*part);
    }
    if (!ok) {
        error = "--leave-out wants parts of the frame separated by commas (" +
                eng::RenderPartNames() + "), not \"" + v + "\"";
        return false;
    }
    return true;
}

// ---- The table --------------------------------------------------------------------------

struct Option {
    const char* name;
    /// What the usage text shows after the name (nullptr: a switch without a value).
    const char* shown;
    /// "--scene needs a scene name" when the value is missing.
    const char* needs;
    const char* help;
    /// The runs whose usage line lists it.
    unsigned runs;
    /// Switches set a field; options with a value read it.
    SetFlag set;
    ReadValue read;
    /// What it says when given to one of these runs (kCheckOrder picks among several).
    Refusal refusals[3];
    /// Another option it needs, and what it says without it.
    const char* needsOption = nullptr;
    const char* needsMessage = nullptr;
    /// The usage text shows it inside the brackets of this option.
    const char* inside = nullptr;
};

const Option kOptions[] = {
    {"--help",
     nullptr,
     nullptr,
     "this text",
     0,
     [](CommandLine& cl) { cl.help = true; },
     nullptr,
     {}},
    {"--headless",
     nullptr,
     nullptr,
     "no display: the harness plays the level frame by frame",
     kHeadless,
     [](CommandLine& cl) { cl.headless = true; },
     nullptr,
     {{kSolve, kSolvePrints}, {kSoak, kSoakAlone}}},
    {"--screenshot",
     "FILE.png",
     "a PNG file",
     "render the last frame to a PNG and exit",
     kScreenshot,
     nullptr,
     ReadPath<&CommandLine::screenshot>,
     {{kHeadless, kScreenshotNotHeadless}, {kSolve, kSolvePrints}, {kSoak, kSoakAlone}}},
    {"--solve",
     "--deal \"1,2;2,1;;\"",
     nullptr,
     "print the solver's answer to the --deal board as one line of JSON",
     kSolve,
     [](CommandLine& cl) { cl.solve = true; },
     nullptr,
     {{kSoak, kSoakAlone}},
     "--deal",
     kSolveNeedsDeal},
    {"--soak",
     "TAPS",
     "a number of taps",
     "the soak bot plays TAPS inputs and prints its figures",
     kSoak,
     nullptr,
     [](const std::string& n, const std::string& v, CommandLine& cl, std::string& e) {
         return ReadOptionalCount<&CommandLine::soak, kMaxSoakTaps>(n, v, cl, e, " of taps");
     },
     {}},
    {"--scene",
     "NAME",
     "a scene name",
     "the level to load (a window: Ingame)",
     kLevelRuns | kSolve,
     nullptr,
     ReadText<&CommandLine::scene>,
     {{kSoak, kSoakAlone}}},
    {"--size",
     "WxH",
     "a size such as 540x960",
     "window / screenshot size in pixels",
     kWindow | kScreenshot,
     nullptr,
     ReadSize,
     {{kSoak, kSoakAlone}}},
    {"--frames",
     "N",
     "a number of frames",
     "the last frame to play (without it: the last input event and some seconds more)",
     kLevelRuns,
     nullptr,
     ReadFrames,
     {{kSolve, kSolvePrints}, {kSoak, kSoakAlone}}},
    {"--seed",
     "N",
     "a number",
     "the random seed (without it: one from the system)",
     kLevelRuns | kSoak,
     nullptr,
     ReadSeed,
     {}},
    {"--deal",
     "\"1,1,1,2;3,3;;...\"",
     "a deal such as \"1,1,1,2;3,3;;4\"",
     "the board: type ids per jar, jars separated by \";\"",
     kLevelRuns,
     nullptr,
     ReadDeal,
     {{kSoak, kSoakAlone}}},
    {"--input",
     "FILE",
     "a file",
     "frame-stamped input events to play (JSON list)",
     kScreenshot | kHeadless,
     nullptr,
     ReadPath<&CommandLine::inputFile>,
     {{kWindow, kInputNotWindow}, {kSolve, kSolvePrints}, {kSoak, kSoakAlone}}},
    {"--report",
     "FILE",
     "a file",
     "write the QA report (JSON) there",
     kScreenshot | kHeadless,
     nullptr,
     ReadPath<&CommandLine::reportFile>,
     {{kSolve, kSolvePrints}, {kSoak, kSoakAlone}}},
    {"--content",
     "DIR",
     "a folder",
     "where content/ is (instead of SP_CONTENT_DIR)",
     kAnyRun,
     nullptr,
     ReadPath<&CommandLine::contentDir>,
     {}},
    {"--stage",
     "N",
     "a stage number",
     "store N as the current stage before the level loads",
     kLevelRuns,
     nullptr,
     [](const std::string& n, const std::string& v, CommandLine& cl, std::string& e) {
         return ReadOptionalCount<&CommandLine::stage, kMaxStage>(n, v, cl, e, "");
     },
     {{kSolve, kStageNotSolve}, {kSoak, kSoakAlone}}},
    {"--autoplay",
     nullptr,
     nullptr,
     "the level plays itself with the solver",
     kHeadless,
     [](CommandLine& cl) { cl.autoplay = true; },
     nullptr,
     {{kWindow | kScreenshot | kSolve, kAutoplayHeadless}, {kSoak, kSoakAlone}}},
    {"--autoplay-interval",
     "N",
     "a number of frames",
     "frames between two of the autoplay's taps",
     kHeadless,
     nullptr,
     [](const std::string& n, const std::string& v, CommandLine& cl, std::string& e) {
         return ReadCount(n, v, " of frames", kMaxAutoplayInterval, cl.autoplayInterval, e);
     },
     {{kSoak, kSoakAlone}},
     "--autoplay",
     kIntervalNeedsAutoplay,
     "--autoplay"},
    {"--order",
     "3,1,2,...",
     "type ids such as 3,1,2",
     "type ids in the order customers want them",
     kSolve,
     nullptr,
     ReadOrder,
     {{kAnyRun & ~kSolve, kSolveOnly}}},
    {"--optimal",
     nullptr,
     nullptr,
     "prove the minimum number of moves",
     kSolve,
     [](CommandLine& cl) { cl.optimal = true; },
     nullptr,
     {{kAnyRun & ~kSolve, kSolveOnly}}},
    {"--budget-ms",
     "N",
     "a number of milliseconds",
     "the solver's time budget",
     kSolve,
     nullptr,
     [](const std::string& n, const std::string& v, CommandLine& cl, std::string& e) {
         return ReadOptionalCount<&CommandLine::budgetMs, kMaxBudgetMs>(n, v, cl, e, "");
     },
     {{kAnyRun & ~kSolve, kSolveOnly}}},
    {"--capacity",
     "N",
     "a number of pieces",
     "pieces a jar holds (instead of the scene's)",
     kSolve,
     nullptr,
     [](const std::string& n, const std::string& v, CommandLine& cl, std::string& e) {
         return ReadOptionalCount<&CommandLine::capacity, kMaxCapacity>(n, v, cl, e, "");
     },
     {{kAnyRun & ~kSolve, kSolveOnly}}},
    {"--solve-taps-json",
     "FILE",
     "a file to write",
     "also write the deal, the order and the answer's taps there",
     kSolve,
     nullptr,
     ReadPath<&CommandLine::solveTapsJson>,
     {{kAnyRun & ~kSolve, kSolveOnly}}},
    {"--leave-out",
     "PART[,PART]",
     "parts of the frame such as glass,ui",
     "draw the frame without these parts, to measure what each costs (docs/rendering.md)",
     kWindow | kScreenshot,
     nullptr,
     ReadLeaveOut,
     {{kHeadless, kLeaveOutDraws}, {kSolve, kSolvePrints}, {kSoak, kSoakAlone}}},
    {"--unpaced",
     nullptr,
     nullptr,
     "draw frames as fast as the machine can, not at the game's rate (measuring frame rate)",
     kWindow,
     [](CommandLine& cl) { cl.unpaced = true; },
     nullptr,
     {{kHeadless | kScreenshot, kUnpacedWindow}, {kSolve, kSolvePrints}, {kSoak, kSoakAlone}}},
    {"--snapshot-frames",
     "1,30,60",
     "frame numbers such as 1,30,60",
     "the report records nodes at the end of these frames",
     0,
     nullptr,
     ReadSnapshotFrames,
     {{kSoak, kSoakAlone}},
     "--report",
     kFramesNeedReport},
    {"--snapshot-nodes",
     "\"Cannon,Jar*,Piece*\"",
     "node names or paths such as \"Cannon,Jar*,Piece*\"",
     "globs of the nodes it records (without it: every node)",
     0,
     nullptr,
     ReadSnapshotNodes,
     {{kSoak, kSoakAlone}},
     "--snapshot-frames",
     kNodesNeedFrames,
     "--snapshot-frames"},
};

const Option* Find(const std::string& name) {
    if (name == "-h") return &kOptions[0];
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

const char* NeedsOf(const std::string& name) {
    return Find(name)->needs;
}

size_t IndexOf(const Option& o) {
    return static_cast<size_t>(&o - kOptions);
}

/// "[--autoplay [--autoplay-interval N]]": an option and those shown inside it.
std::string Shown(const Option& o) {
    std::string s = std::string("[") + o.name + (o.shown ? std::string(" ") + o.shown : "");
    for (const Option& inner : kOptions)
        if (inner.inside && std::string(inner.inside) == o.name) s += " " + Shown(inner);
    return s + "]";
}

/// One usage line: the run's own options, then the others it goes with in table order.
std::string UsageLine(const char* lead, Run run, const char* tail) {
    std::string line = std::string("sortpuzzle") + (*lead ? " " : "") + lead;
    for (const Option& o : kOptions) {
        if (!(o.runs & run) || o.inside) continue;
        const std::string own = std::string(o.name) + (o.shown ? std::string(" ") + o.shown : "");
        if (std::string(lead).find(own) != std::string::npos) continue;
        line += " " + Shown(o);
    }
    return line + tail;
}

std::string MakeUsage() {
    std::string u = "usage: " + UsageLine("", kWindow, "   (a window)") + "\n";
    u += "       " + UsageLine("--screenshot FILE.png", kScreenshot, "") + "\n";
    u += "       " + UsageLine("--headless --scene NAME", kHeadless, "") + "\n";
    u += "       " + UsageLine("--solve --deal \"1,2;2,1;;\"", kSolve, "") + "\n";
    u += "       " + UsageLine("--soak TAPS", kSoak, "") + "\n";
    u += "       with --report also: " + std::string("--snapshot-frames 1,30,60 ") +
         Shown(*Find("--snapshot-nodes")) + "\n";
    for (const Option& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.shown ? std::string(" ") + o.shown : "");
        if (left.size() < 30) left.resize(30, ' ');
        u += left + " " + o.help + "\n";
    }
    u += "--seed N replays a run's random deal; without it each launch (headless too) draws a\n"
         "seed from the system and names it in a log line and in the --report's \"seed\".";
    return u;
}

// ---- Parsing ----------------------------------------------------------------------------

/// Reads the arguments into `cl`, marking in `given` the options named.
bool ReadArguments(const std::vector<std::string>& args, CommandLine& cl, std::vector<bool>& given,
                   std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* o = Find(a);
        if (!o) {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
        given[IndexOf(*o)] = true;
        if (o->set) {
            o->set(cl);
            continue;
        }
        // --deal's value may be empty or start with anything but "--".
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            error = a + " needs " + o->needs;
            return false;
        }
        if (!o->read(a, args[++i], cl, error)) return false;
    }
    return true;
}

/// The "goes with" checks: an option given to a run it refuses, or without the option it
/// needs, is refused with its own message (the first in kCheckOrder when there are several).
bool CheckRuns(const CommandLine& cl, const std::vector<bool>& given, std::string& error) {
    const Run run = RunOf(cl);
    size_t first = std::size(kCheckOrder);
    auto refuse = [&](const char* message) {
        for (size_t i = 0; i < first; ++i)
            if (kCheckOrder[i] == message) first = i;
    };
    for (const Option& o : kOptions) {
        if (!given[IndexOf(o)]) continue;
        for (const Refusal& r : o.refusals)
            if (r.runs & run) refuse(r.message);
        if (o.needsOption && !given[IndexOf(*Find(o.needsOption))]) refuse(o.needsMessage);
    }
    if (first == std::size(kCheckOrder)) return true;
    error = kCheckOrder[first];
    return false;
}

}  // namespace

const char* CommandLineUsage() {
    static const std::string usage = MakeUsage();
    return usage.c_str();
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    std::vector<bool> given(std::size(kOptions), false);
    if (!ReadArguments(args, cl, given, error)) return std::nullopt;
    if (cl.help) return cl;
    if (!CheckRuns(cl, given, error)) return std::nullopt;
    if (cl.soak) return cl;
    if (!cl.headless && cl.scene.empty()) cl.scene = "Ingame";
    if (cl.scene.empty()) {
        error = "--scene NAME is required";
        return std::nullopt;
    }
    return cl;
}
