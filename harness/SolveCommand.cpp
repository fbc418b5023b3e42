/*
 * Answers --solve by checking the deal on a loaded scene, running the solver on it and formatting
 * the result as JSON. AnswerSolve does the work and gathers output, error and exit code in one
 * value without printing, and RunSolve alone writes that value to the terminal. The solver counts
 * containers from 0, and the two JSON writers shift them to 1 as they print. The optional taps
 * file is written only for a solved board.
 */
#include "harness/SolveCommand.h"

#include <cstdio>
#include <exception>
#include <fstream>

#include "board/InGameRootView.h"
#include "harness/OutputFile.h"
#include "harness/PlayScript.h"
#include "harness/TerminalText.h"
#include "platform/storage/FileSizeLimits.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/rules/DealText.h"
#include "puzzle/solver/SolutionTaps.h"
#include "session/HeadlessSession.h"

namespace {

using namespace Brisk::SortPuzzle;

// The rules core reads --deal without the engine, with its own copy of the limit.
static_assert(kDealTextMaxBytes == eng::FileSizeLimits::kDeal);

/// Checks the deal against the scene's board as a --deal run does (the board view's own check,
/// in the same words), and gives the capacity of the scene's containers as the level reads it
/// when it sets up.
int CheckDealOnScene(const CommandLine& cl, const std::vector<std::vector<int>>& deal) {
    // The content root has to be set before the session loads its scene from the store.
    eng::ResourceStore& store = eng::ResourceStore::Default();
    if (!cl.contentDir.empty()) store.SetRoot(cl.contentDir);
    HeadlessSession session(store);
    session.Load(cl.scene);
    auto* root = session.World().FindFirstObjectOfType<InGameRootView>();
    if (!root) throw SessionError("--deal: scene \"" + cl.scene + "\" has no board");
    try {
        // Only a refused board gets the --deal prefix here; other exceptions pass through to
        // AnswerSolve with their own text.
        CheckBoard(root->Facts(), &deal);
    } catch (const BoardConfigurationError& e) {
        throw SessionError(std::string("--deal: ") + e.what());
    }
    // Read after Load and while the session is still alive, because the number is the loaded
    // scene's tuning.
    return GlobalInspector::Values().MaxPieceCount;
}

// Writes ids as a JSON array, adding offset to each: {0, 2} with offset 1 gives "[1, 3]", and an
// empty list gives "[]".
std::string IdList(const std::vector<int>& ids, int offset) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? ", " : "") + std::to_string(ids[i] + offset);
    return out + "]";
}

}  // namespace

// Expects a solved result, which AnswerSolve makes sure of. The solver's expansion count and time
// are left out because the time differs between runs of the same board.
std::string SolveTapsJson(const BoardState& board, const std::vector<int>& order,
                          const SolveResult& r) {
    std::string moves = "[";
    for (size_t i = 0; i < r.moves.size(); ++i) {
        // Two ints of up to 11 characters each plus separators, brackets and the terminator need
        // 29 bytes, so 32 holds any move.
        char move[32];
        std::snprintf(move, sizeof move, "%s[%d, %d]", i ? ", " : "", r.moves[i].from + 1,
                      r.moves[i].to + 1);
        moves += move;
    }
    moves += "]";
    std::string out = "{\n";
    out += "  \"deal\": \"" + board.ToDealText() + "\",\n";
    out += "  \"capacity\": " + std::to_string(board.Capacity()) + ",\n";
    // The order is printed with offset 0, just as the command line gave it, while the taps below
    // are container indices and get offset 1.
    out += "  \"order\": " + IdList(order, 0) + ",\n";
    out += std::string("  \"optimal\": ") + (r.optimal ? "true" : "false") + ",\n";
    out += "  \"moves\": " + moves + ",\n";
    out += "  \"taps\": " + IdList(SolutionTaps(board, r.moves), 1) + "\n";
    return out + "}\n";
}

std::string SolveReportJson(const SolveResult& r) {
    std::string out = "{\"solvable\": ";
    // Three states, not two: null stands for an undecided board, so a reader must not treat it as
    // false.
    out += r.status == SolveStatus::Solved       ? "true"
           : r.status == SolveStatus::Unsolvable ? "false"
                                                 : "null";
    out += ", \"moves\": [";
    for (size_t i = 0; i < r.moves.size(); ++i) {
        if (i) out += ", ";
        // Piece by piece: g++ 12 at -O3 warns (falsely) on a chain of operator+ here.
        char move[32];
        std::snprintf(move, sizeof move, "[%d, %d]", r.moves[i].from + 1, r.moves[i].to + 1);
        out += move;
    }
    char tail[160];
    std::snprintf(tail, sizeof tail,
                  "], \"length\": %zu, \"optimal\": %s, \"expanded\": %llu, \"ms\": %.3f}",
                  r.moves.size(), r.optimal ? "true" : "false",
                  static_cast<unsigned long long>(r.expanded), r.ms);
    return out + tail;
}

// Every failure below is thrown as an exception and becomes exit code 1 with its message. What was
// already stored in answer.json stays, so an answer can carry both a JSON line and an error.
SolveAnswer AnswerSolve(const CommandLine& cl) {
    SolveAnswer answer;
    try {
        std::string error;
        // A deal that does not parse comes back empty with the reason in error; without --deal
        // nothing is parsed and error stays blank, hence the separate message.
        auto deal = cl.deal ? ParseDeal(*cl.deal, error) : std::nullopt;
        if (!deal) throw SessionError(cl.deal ? error : "--solve needs --deal");
        // A board the game refuses has no answer here either.
        const int sceneCapacity = CheckDealOnScene(cl, *deal);
        // --capacity changes only the board given to the solver; the scene check above has already
        // run without it.
        const int capacity = cl.capacity ? *cl.capacity : sceneCapacity;
        SolveOptions options;
        options.optimal = cl.optimal;
        options.order = cl.order;
        // Without a budget on the command line the default in SolveOptions stays in force.
        if (cl.budgetMs) options.budgetMs = *cl.budgetMs;
        // The deal is moved away here, so the scene check has to come before this line.
        const BoardState board(capacity, std::move(*deal));
        const SolveResult r = Solve(board, options);
        // Stored before the status is looked at, so a search that ran out of budget still prints
        // its line with "solvable": null.
        answer.json = SolveReportJson(r);
        if (r.status == SolveStatus::OutOfBudget) {
            answer.exitCode = 1;
            answer.error = "no solution found within the budget (" + std::to_string(r.expanded) +
                           " expansions)";
        } else if (!cl.solveTapsJson.empty()) {
            // Asking for the taps file turns a proven "no solution" from exit code 0 into 1,
            // though the JSON line with false is still printed.
            if (r.status != SolveStatus::Solved)
                throw SessionError("the board has no solution: " + cl.solveTapsJson +
                                   " is not written");
            if (!WriteOutputFile(cl.solveTapsJson, SolveTapsJson(board, cl.order, r), error))
                throw SessionError(error);
        }
    } catch (const std::exception& e) {
        answer.exitCode = 1;
        answer.error = e.what();
    }
    return answer;
}

// The JSON goes to stdout and the error to stderr, so a tool reading stdout gets nothing but the
// JSON line even when both are present.
int RunSolve(const CommandLine& cl) {
    const SolveAnswer answer = AnswerSolve(cl);
    if (!answer.json.empty()) std::printf("%s\n", answer.json.c_str());
    if (!answer.error.empty())
        std::fprintf(stderr, "sortpuzzle: %s\n", TerminalText(answer.error).c_str());
    return answer.exitCode;
}
