/*
 * Checks a plain description of a board and either returns silently or throws one error.
 * CheckBoard walks the containers in order, picks the deal's list or the container's own start ids
 * for each, and holds that list against the put positions and looks; the helpers only build
 * message text. The first fault ends the walk, so a later one shows up only after the earlier ones
 * are gone.
 */
#include "puzzle/rules/BoardCheck.h"

namespace Brisk::SortPuzzle {

namespace {
std::string Scene(const BoardFacts& f) {
    return "scene \"" + f.scene + "\"";
}
// Counts from 1, so index 0 reads as container 1; the Containers[...] texts in CheckBoard keep the
// index from 0.
std::string Container(size_t i, const ContainerFacts& c) {
    return "container " + std::to_string(i + 1) + " (\"" + c.name + "\")";
}
}  // namespace

std::string NoLookMessage(int typeId, size_t lookCount) {
    return "piece type id " + std::to_string(typeId) +
           " has no look: GlobalInspector.PieceViewModels holds " + std::to_string(lookCount) +
           " templates";
}

// `ids` is printed as passed in, not worked out here from colours x perColour.
std::string TooFewDealIdsMessage(const std::string& scene, size_t slots, size_t ids, int colours,
                                 int perColour) {
    return "scene \"" + scene + "\": the containers ask for " + std::to_string(slots) +
           " start slots but the random deal provides " + std::to_string(ids) + " (" +
           std::to_string(colours) + " colours x " + std::to_string(perColour) + ")";
}

void CheckBoard(const BoardFacts& facts, const std::vector<std::vector<int>>* deal) {
    const auto& containers = facts.containers;
    if (deal && deal->size() > containers.size())
        throw BoardConfigurationError(
            Scene(facts) + ": the deal names " + std::to_string(deal->size()) +
            " containers but the board has " + std::to_string(containers.size()));
    size_t total = 0;
    for (size_t i = 0; i < containers.size(); ++i) {
        const ContainerFacts& c = containers[i];
        if (!c.isSet)
            throw BoardConfigurationError(Scene(facts) + ": InGameRootView.Containers[" +
                                          std::to_string(i) + "] is not set");
        // One view in two places of the list would be built twice and shown by neither.
        for (size_t j = 0; c.identity && j < i; ++j)
            if (containers[j].identity == c.identity)
                throw BoardConfigurationError(Scene(facts) + ": InGameRootView.Containers[" +
                                              std::to_string(i) + "] lists " +
                                              Container(j, containers[j]) + " again");
        // An empty list in the deal still replaces the start ids; only containers past the deal's
        // end keep their own.
        const std::vector<int>& ids = (deal && i < deal->size()) ? (*deal)[i] : c.startIds;
        // This has to come before the loop below, which indexes putPositionSet by piece. Spare
        // positions are fine: 3 ids on 4 positions pass, and the fourth may even be unset.
        if (c.putPositionSet.size() < ids.size())
            throw BoardConfigurationError(Scene(facts) + ": " + Container(i, c) + " starts with " +
                                          std::to_string(ids.size()) + " pieces but has " +
                                          std::to_string(c.putPositionSet.size()) +
                                          " put positions");
        for (size_t k = 0; k < ids.size(); ++k)
            if (!c.putPositionSet[k])
                throw BoardConfigurationError(Scene(facts) + ": " + Container(i, c) +
                                              " put position " + std::to_string(k) + " is not set");
        // Looks are numbered from 1, so with a count of 12 the ids 1 and 12 pass while 0 and 13
        // throw.
        if (facts.lookCount)
            for (int id : ids)
                if (id < 1 || static_cast<size_t>(id) > *facts.lookCount)
                    throw BoardConfigurationError(Scene(facts) + ": " + Container(i, c) + ": " +
                                                  NoLookMessage(id, *facts.lookCount));
        total += ids.size();
    }
    // The template is needed only if some piece gets built, so a board of empty containers passes
    // without one.
    if (total > 0 && !facts.hasPieceTemplate)
        throw BoardConfigurationError(Scene(facts) + ": InGameRootView has no _pieceViewOriginal");
}

}  // namespace Brisk::SortPuzzle
