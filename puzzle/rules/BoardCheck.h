#pragma once
// The one check of a board's start lists, used by the board view when it sets a level up and
// by the QA harness before it deals a --deal board, so both report a broken board in the same
// words. Engine-free: the callers describe the board in plain facts.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brisk::SortPuzzle {

/// A scene's data breaks a stated limit of the board (a container not set or listed twice, too
/// few put positions, a type id without a look, too few ids for the random deal, a deal larger than
/// the board). The message names the scene and the numbers.
class BoardConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the check needs to know of one container of the scene.
struct ContainerFacts {
    bool isSet = true;                 ///< the scene's reference names a live container view
    std::string name;                  ///< its node's name, for messages
    std::vector<int> startIds;         ///< the type ids it starts with, bottom first
    std::vector<bool> putPositionSet;  ///< one entry per put position: whether it is set
    /// Which container view it is (compared only, never read): a view listed twice is refused.
    /// Null: not known, not compared.
    const void* identity = nullptr;
};

struct BoardFacts {
    std::string scene;  ///< the scene's name, for messages
    std::vector<ContainerFacts> containers;
    bool hasPieceTemplate = true;
    /// Number of piece looks; type ids 1..lookCount have one. Unset: looks are not checked here.
    std::optional<size_t> lookCount;
};

/// Throws BoardConfigurationError on the first fault, in board order. With `deal`, its lists
/// replace the start ids of the first containers first (a deal may name fewer containers than
/// the board has; the rest keep theirs).
void CheckBoard(const BoardFacts& facts, const std::vector<std::vector<int>>* deal = nullptr);

/// The wordings, for callers that meet the same fault elsewhere.
std::string NoLookMessage(int typeId, size_t lookCount);
std::string TooFewDealIdsMessage(const std::string& scene, size_t slots, size_t ids, int colours,
                                 int perColour);

}  // namespace Brisk::SortPuzzle
