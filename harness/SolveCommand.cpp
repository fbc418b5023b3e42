#include "harness/SolveCommand.h"

#include <cstdio>
#include <exception>
#include <fstream>

#include "harness/PlayScript.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/solver/SolutionTaps.h"
#include "session/HeadlessSession.h"

namespace {

using namespace Brisk::SortPuzzle;

/// The capacity of the scene's containers, as the level reads it when it sets up.
int SceneCapacity(const CommandLine& cl) {
    eng::ResourceStore& store = eng::ResourceStore::Default();
    if (!cl.contentDir.empty()) store.SetRoot(cl.contentDir);
    HeadlessSession session(store);
    session.Load(cl.scene);
    return GlobalInspector::Values().MaxPieceCount;
}

std::string IdList(const std::vector<int>& ids, int offset) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? ", " : "") + std::to_string(ids[i] + offset);
    return out + "]";
}

}  // namespace

std::string SolveTapsJson(const BoardState& board, const std::vector<int>& order,
                          const SolveResult& r) {
    std::string moves = "[";
    for (size_t i = 0; i < r.moves.size(); ++i) {
        char move[32];
        std::snprintf(move, sizeof move, "%s[%d, %d]", i ? ", " : "", r.moves[i].from + 1,
                      r.moves[i].to + 1);
        moves += move;
    }
    moves += "]";
    std::string out = "{\n";
    out += "  \"deal\": \"" + board.ToDealText() + "\",\n";
    out += "  \"capacity\": " + std::to_string(board.Capacity()) + ",\n";
    out += "  \"order\": " + IdList(order, 0) + ",\n";
    out += std::string("  \"optimal\": ") + (r.optimal ? "true" : "false") + ",\n";
    out += "  \"moves\": " + moves + ",\n";
    out += "  \"taps\": " + IdList(SolutionTaps(board, r.moves), 1) + "\n";
    return out + "}\n";
}

std::string SolveReportJson(const SolveResult& r) {
    std::string out = "{\"solvable\": ";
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

SolveAnswer AnswerSolve(const CommandLine& cl) {
    SolveAnswer answer;
    try {
        std::string error;
        auto deal = cl.deal ? ParseDeal(*cl.deal, error) : std::nullopt;
        if (!deal) throw SessionError(cl.deal ? error : "--solve needs --deal");
        const int capacity = cl.capacity ? *cl.capacity : SceneCapacity(cl);
        SolveOptions options;
        options.optimal = cl.optimal;
        options.order = cl.order;
        if (cl.budgetMs) options.budgetMs = *cl.budgetMs;
        const BoardState board(capacity, std::move(*deal));
        const SolveResult r = Solve(board, options);
        answer.json = SolveReportJson(r);
        if (r.status == SolveStatus::OutOfBudget) {
            answer.exitCode = 1;
            answer.error = "no solution found within the budget (" + std::to_string(r.expanded) +
                           " expansions)";
        } else if (!cl.solveTapsJson.empty()) {
            if (r.status != SolveStatus::Solved)
                throw SessionError("the board has no solution: " + cl.solveTapsJson +
                                   " is not written");
            std::ofstream out(cl.solveTapsJson, std::ios::binary | std::ios::trunc);
            out << SolveTapsJson(board, cl.order, r);
            out.close();
            if (!out) throw SessionError("cannot write " + cl.solveTapsJson);
        }
    } catch (const std::exception& e) {
        answer.exitCode = 1;
        answer.error = e.what();
    }
    return answer;
}

int RunSolve(const CommandLine& cl) {
    const SolveAnswer answer = AnswerSolve(cl);
    if (!answer.json.empty()) std::printf("%s\n", answer.json.c_str());
    if (!answer.error.empty()) std::fprintf(stderr, "sortpuzzle: %s\n", answer.error.c_str());
    return answer.exitCode;
}
