#pragma once
// --solve: the solver's answer for a --deal board, printed as one line of JSON with the
// containers numbered from 1 as in the harness:
//   {"solvable": true, "moves": [[1, 3], [2, 1]], "length": 2, "optimal": false,
//    "expanded": 57, "ms": 0.412}
// "solvable" is false only when no solution exists (proven); it is null when the budget ran
// out before a solution or a proof, and the exit code is then 1. "optimal" says the length is
// proven minimal (under the --order, when one is given). The deal is the whole board: no
// container of the scene is added. The capacity is the scene's tuning (its GlobalInspector's
// MaxPieceCount) unless --capacity gives it. The deal must be one the game plays: it is checked
// on the --scene's board as a --deal run checks it, and a board the game refuses (more pieces
// than a jar has places, more jars than the scene, a type without a look) is the same error,
// with no answer.
// --solve-taps-json FILE also writes the answer as a file for tools (the Promo scene's command
// list is made from one: tools/make_promo_scene.py), with nothing in it that changes from run
// to run: the deal, the capacity, the order, "optimal", the moves and the container taps that
// play them, numbered from 1. A board without a solution writes nothing and exits 1.

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "puzzle/solver/Solver.h"

/// The --solve-taps-json file for a solved `board` (moves and taps numbered from 1).
std::string SolveTapsJson(const Brisk::SortPuzzle::BoardState& board, const std::vector<int>& order,
                          const Brisk::SortPuzzle::SolveResult& r);

/// The JSON line for a solver's answer (moves numbered from 1).
std::string SolveReportJson(const Brisk::SortPuzzle::SolveResult& r);

struct SolveAnswer {
    int exitCode = 0;   ///< 0: a solution or the proof there is none; 1: see `error`
    std::string json;   ///< the line to print; empty when the deal or the scene failed
    std::string error;  ///< one line for stderr; empty on success
};
/// Solves the command line's board (throws nothing).
SolveAnswer AnswerSolve(const CommandLine& cl);

/// Runs --solve: prints the answer and returns its exit code.
int RunSolve(const CommandLine& cl);
