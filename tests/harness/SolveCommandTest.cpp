// --solve: the command line that asks for it, and its JSON answer replayed on the rules core.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "harness/PlayScript.h"
#include "harness/SolveCommand.h"
#include "puzzle/rules/BoardState.h"
#include "session/HeadlessSession.h"

using Brisk::SortPuzzle::BoardState;
using Brisk::SortPuzzle::Move;
using Brisk::SortPuzzle::TapAction;

namespace {

// For arguments that should be accepted. A refusal is recorded as a failure with its message, and
// a default CommandLine is returned, so an empty result is not dereferenced and the test can go
// on.
CommandLine Parse(const std::vector<std::string>& args) {
    std::string error;
    auto cl = ParseCommandLine(args, error);
    EXPECT_TRUE(cl) << error;
    return cl ? *cl : CommandLine{};
}

// The counterpart for arguments that should be refused. It returns the message for the caller to
// search.
std::string ParseError(const std::vector<std::string>& args) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, error));
    return error;
}

/// Plays the answer's moves (numbered from 1) on the deal; true when each one is a legal
/// lift and drop and the board ends clear.
bool PlaysToClear(const std::string& deal, int capacity, const nlohmann::json& moves) {
    std::string error;
    // The deal must be one that parses, because the result is dereferenced without a look at the
    // error.
    BoardState board(capacity, *ParseDeal(deal, error));
    for (const auto& m : moves) {
        // The answer counts jars from 1 and the board from 0, so the move [2, 3] taps jars 1 and 2
        // here.
        const Move move{m[0].get<int>() - 1, m[1].get<int>() - 1};
        // A move is two taps, and the order matters: the first must lift from one jar and the
        // second must drop into the other. Any other outcome, such as a tap that lifts nothing,
        // ends the replay as a failure.
        if (board.Tap(move.from).action != TapAction::Lift) return false;
        if (board.Tap(move.to).action != TapAction::Drop) return false;
    }
    // With no moves at all this judges the deal itself, so an empty list passes only for a board
    // that is already sorted.
    return board.IsLevelClear();
}

}  // namespace

TEST(SolveCommand, TheOptionsParseAndKeepTheSceneDefault) {
    CommandLine cl = Parse({"--solve", "--deal", "1,2;2,1;;", "--order", "2,1", "--optimal",
                            "--budget-ms", "500", "--capacity", "2"});
    EXPECT_TRUE(cl.solve);
    EXPECT_EQ(cl.order, (std::vector<int>{2, 1}));
    EXPECT_TRUE(cl.optimal);
    EXPECT_EQ(cl.budgetMs, 500);
    EXPECT_EQ(cl.capacity, 2);
    EXPECT_EQ(cl.scene, "Ingame") << "the capacity comes from the level's scene";
}

TEST(SolveCommand, BadOptionsAreOneLineEach) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The cases cover three kinds of refusal: a value that is missing or out of range, a solver
    // option without --solve, and --solve together with --headless.
    const Case cases[] = {
        {{"--solve"}, "needs --deal"},
        {{"--solve", "--deal", "1", "--order", "1,x"}, "--order wants"},
        {{"--solve", "--deal", "1", "--order", "0"}, "--order wants"},
        {{"--solve", "--deal", "1", "--budget-ms", "0"}, "--budget-ms wants"},
        {{"--solve", "--deal", "1", "--budget-ms", "-5"}, "--budget-ms"},
        {{"--solve", "--deal", "1", "--capacity", "99999"}, "--capacity wants"},
        {{"--optimal"}, "go with --solve"},
        {{"--headless", "--scene", "Ingame", "--capacity", "3"}, "go with --solve"},
        {{"--solve", "--deal", "1", "--headless"}, "leave out --headless"},
        {{"--headless", "--scene", "Ingame", "--solve-taps-json", "x.json"}, "go with --solve"},
        {{"--solve", "--deal", "1", "--solve-taps-json"}, "--solve-taps-json"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.args);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(SolveCommand, TheAnswerIsTheIssuesJsonAndPlaysToAClearBoard) {
    struct Case {
        std::vector<std::string> extra;
        const char* deal;
        int capacity;  ///< what the board is played with (the scene's 4 unless --capacity)
        nlohmann::json solvable;
        int exitCode;
    };
    // The capacity column must agree with the arguments, since PlaysToClear builds its own board
    // from it. The fourth deal is already sorted, and the last two can't be solved at all.
    const Case cases[] = {
        {{}, "1,2,1,2;2,1,2,1;;", 4, true, 0},
        {{"--optimal"}, "1,2,1,2;2,1,2,1;;", 4, true, 0},
        {{"--capacity", "2", "--order", "2,1"}, "1,2;2,1;", 2, true, 0},
        {{}, "1,1,1,1;;2,2,2,2", 4, true, 0},
        {{}, "1,2,1,2;2,1,2,1", 4, false, 0},             // full and mixed, no spare
        {{"--capacity", "3"}, "1,1;2,2,2", 3, false, 0},  // two 1s never fill a jar of three
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--solve", "--deal", c.deal};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const SolveAnswer answer = AnswerSolve(Parse(args));
        ASSERT_FALSE(answer.json.empty()) << answer.error;
        const auto j = nlohmann::json::parse(answer.json);
        // The fields of the answer, in this order.
        std::vector<std::string> keys;
        // The plain json type sorts its keys by name, which would hide the order they were written
        // in. The ordered type keeps it.
        const auto ordered = nlohmann::ordered_json::parse(answer.json);
        for (const auto& [k, v] : ordered.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"solvable", "moves", "length", "optimal",
                                                  "expanded", "ms"}));
        EXPECT_EQ(j["solvable"], c.solvable) << c.deal;
        // A deal without a solution is still a proper answer: "solvable" is false and the exit
        // code is 0. Code 1 is for input that could not be answered.
        EXPECT_EQ(answer.exitCode, c.exitCode) << c.deal;
        EXPECT_EQ(j["length"], j["moves"].size());
        if (c.solvable == true) {
            EXPECT_TRUE(PlaysToClear(c.deal, c.capacity, j["moves"])) << answer.json;
        }
    }
}

TEST(SolveCommand, ABrokenDealOrSceneIsAnErrorWithoutJson) {
    // The deal is refused by AnswerSolve and not by the command line: Parse accepts "1,x" as it
    // stands, and the bad id is found when the deal is read.
    SolveAnswer bad = AnswerSolve(Parse({"--solve", "--deal", "1,x"}));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.json.empty());
    EXPECT_NE(bad.error.find("not a type id"), std::string::npos) << bad.error;

    SolveAnswer noScene = AnswerSolve(Parse({"--solve", "--deal", "1", "--scene", "NoSuchScene"}));
    EXPECT_EQ(noScene.exitCode, 1);
    EXPECT_TRUE(noScene.json.empty());
}

TEST(SolveCommand, ADealTheGameRefusesIsRefusedInTheGamesWords) {
    // A jar over its places, a jar more than the scene holds, a type without a look.
    for (const char* deal : {"1,1,1,1,1,2;2,2,2;;", "1;;;;;;;;;;;;;;", "13,13,13,13;"}) {
        const SolveAnswer answer =
            AnswerSolve(Parse({"--solve", "--deal", deal, "--capacity", "4"}));
        EXPECT_EQ(answer.exitCode, 1) << deal;
        EXPECT_TRUE(answer.json.empty()) << deal << ": " << answer.json;
        // What a --deal run of the same board says.
        std::string error;
        // Stays empty if the session accepts the deal. The check that it isn't empty keeps two
        // empty messages from passing as a match.
        std::string played;
        try {
            eng::ResourceStore store{SP_SOURCE_DIR "/content"};
            HeadlessSession session(store, 7, *ParseDeal(deal, error));
            session.Load("Ingame");
        } catch (const SessionError& e) {
            played = e.what();
        }
        EXPECT_NE(played, "") << deal;
        EXPECT_EQ(answer.error, played) << deal;
    }
}

TEST(SolveCommand, TheTapsFileHoldsTheDealTheOrderAndTheTapsThatPlayIt) {
    const std::string file = std::string(SP_BINARY_DIR) + "/solve-taps-test.json";
    // A file left by an earlier run would otherwise pass for the one this run should write.
    std::remove(file.c_str());
    const char* deal = "1,2;2,1;";
    SolveAnswer answer = AnswerSolve(Parse({"--solve", "--deal", deal, "--capacity", "2", "--order",
                                            "2,1", "--solve-taps-json", file}));
    ASSERT_EQ(answer.exitCode, 0) << answer.error;
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no file written";
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["deal"], deal);
    EXPECT_EQ(j["capacity"], 2);
    EXPECT_EQ(j["order"], (std::vector<int>{2, 1}));
    EXPECT_EQ(j["moves"], nlohmann::json::parse(answer.json)["moves"]);
    EXPECT_FALSE(j.contains("ms")) << "nothing that changes from run to run";
    // The taps play the deal to a clear board, the 2s finished first as ordered.
    std::string error;
    BoardState board(2, *ParseDeal(deal, error));
    std::vector<int> finished;
    // The taps are one flat list of jar numbers from 1, lifts and drops in turn, unlike the pairs
    // in "moves".
    for (int tap : j["taps"].get<std::vector<int>>()) {
        const auto out = board.Tap(tap - 1);
        EXPECT_TRUE(out.action == TapAction::Lift || out.action == TapAction::Drop);
        // A finished jar holds a single type, so its first piece names it. One play that meets the
        // order: jar 2's top 1 goes to the empty jar 3, jar 1's 2 goes onto jar 2 and finishes the
        // 2s, then jar 1's last 1 joins jar 3. As taps that is 2, 3, 1, 2, 1, 3.
        if (out.madeClear) finished.push_back(board.Stack(out.container).front());
    }
    EXPECT_TRUE(board.IsLevelClear());
    EXPECT_EQ(finished, (std::vector<int>{2, 1}));

    // No solution, or nowhere to write: an error, and no file.
    std::remove(file.c_str());
    // Two full, mixed jars and no spare, so there is no solution. Without a taps file that would
    // exit with 0; here it is an error, because the file asked for can't be made. The file was
    // removed just before, so finding none proves that nothing was written.
    answer = AnswerSolve(
        Parse({"--solve", "--deal", "1,2;2,1", "--capacity", "2", "--solve-taps-json", file}));
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_NE(answer.error.find("not written"), std::string::npos) << answer.error;
    EXPECT_FALSE(std::ifstream(file));
    // This deal can be solved, so the error comes from the folder that doesn't exist.
    answer = AnswerSolve(Parse({"--solve", "--deal", deal, "--capacity", "2", "--solve-taps-json",
                                std::string(SP_BINARY_DIR) + "/no/such/folder/taps.json"}));
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_NE(answer.error.find("cannot write"), std::string::npos) << answer.error;
}
