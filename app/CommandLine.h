#pragma once
// The app's command line:
//   sortpuzzle [--scene NAME] [--size WxH] [--frames N] [--seed N]    the game in a window
//   sortpuzzle --screenshot FILE.png [--frames N] [--size WxH] [--scene NAME] [--seed N]
//              [--deal ...] [--input FILE] [--report FILE]       renders frame N to a PNG
//   sortpuzzle --headless --scene NAME [--seed N] [--deal "1,1,1,2;3,3;;..."]
//              [--input FILE] [--frames N] [--report FILE] [--content DIR]
//              [--autoplay [--autoplay-interval FRAMES]]   the level plays itself (AutoPlayer.h)
//   sortpuzzle --solve --deal "1,2;2,1;;" [--order 3,1,2,...] [--optimal] [--budget-ms N]
//              [--capacity N] [--scene NAME] [--content DIR] [--solve-taps-json FILE]
//                                  prints the solver's answer as one line of JSON; with
//                                  --solve-taps-json also writes the deal, the order and the
//                                  taps that play the answer to FILE (SolveCommand.h)
//   sortpuzzle --soak TAPS [--seed N] [--content DIR]
//                                  the soak bot plays TAPS inputs and prints its figures
// --content overrides the SP_CONTENT_DIR setting for where content/ is. Without --headless
// the scene defaults to "Ingame" and the size to 540x960. Without --seed every launch, the
// headless one too, draws its random seed from the system; the report's "seed" and a log
// line name it. Such a run plays the stage's own deal (its "stageDeal"); --seed N, like
// --deal, plays the scene's random board from N instead, the same board for the same N.
// Any run that writes a report also takes --snapshot-frames 1,30,60 [--snapshot-nodes
// "Cannon,Jar*,Piece*"]: the report then holds the matching nodes at the end of each of those
// frames (globs over node paths and names, harness/NodeSnapshot.h; without --snapshot-nodes every
// node).
// --solve reads the capacity from the scene's tuning unless --capacity gives it.
// --stage N (window, screenshot and headless runs) stores N as the current stage before the
// level loads: without --seed and --deal the level deals stage N's board, and Next goes on
// from there. Without it the stored stage plays (1 on a first run).
// --leave-out PART[,PART] (window and screenshot runs) draws every frame without those parts
// and --unpaced (window) draws as fast as the machine can: QA measuring what each part of a
// frame costs (scripts/measure-frame-rate.sh, docs/rendering.md); a player's run sets neither.
// The options are one table in CommandLine.cpp: the usage text and the checks of which run
// an option goes with are made from it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderParts.h"

struct CommandLine {
    /// The last frame a run may play: a day at 60 frames per second is plenty for a headless
    /// run. --frames and the frames of --input events and --snapshot-frames stay within it.
    static constexpr int kMaxFrames = 60 * 60 * 60 * 24;

    bool headless = false;
    std::string scene;
    std::optional<int> frames;        ///< unset: last input event + 10 simulated seconds
    std::optional<uint64_t> seed;     ///< unset: a seed from the system's entropy
    std::optional<std::string> deal;  ///< set: replaces the containers' start ids, no random deal
    std::string inputFile;            ///< frame-stamped input events (JSON list)
    std::string reportFile;           ///< where the JSON report goes
    std::string contentDir;           ///< empty: SP_CONTENT_DIR, else ./content
    std::string screenshot;           ///< set: render the last frame to this PNG and exit
    int width = 540, height = 960;    ///< window / screenshot size in pixels
    std::vector<int64_t> snapshotFrames;     ///< frames (from 1) whose nodes the report records
    std::vector<std::string> snapshotNodes;  ///< globs of the recorded nodes; empty: every node
    bool help = false;
    bool solve = false;           ///< --solve: answer the --deal board with the solver
    std::vector<int> order;       ///< --order: type ids in the order customers want them
    bool optimal = false;         ///< --optimal: prove the minimum number of moves
    std::optional<int> budgetMs;  ///< --budget-ms: the solver's time budget
    std::optional<int> capacity;  ///< --capacity: overrides the scene's capacity
    bool autoplay = false;        ///< --autoplay: the harness plays the level with the solver
    int autoplayInterval = 20;    ///< --autoplay-interval: frames between two of its taps
    std::optional<int> stage;     ///< --stage: stored as the current stage before the first load
    std::string solveTapsJson;    ///< --solve-taps-json: where --solve writes its answer's taps
    std::optional<int> soak;      ///< --soak: the soak bot's number of inputs (SoakCommand.h)
    eng::RenderParts leaveOut;    ///< --leave-out: parts of the frame not drawn (RenderParts.h)
    bool unpaced = false;         ///< --unpaced: the window draws frames as fast as it can
};

/// Usage text.
const char* CommandLineUsage();

/// Parses the arguments after the program name; on a bad command line returns nullopt and
/// sets `error` to one line saying what is wrong.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
