/*
 * Finds the level's deal source by taking the front of the World's search result.
 */
#include "puzzle/DealSource.h"

#include "platform/scene/World.h"

namespace Brisk::SortPuzzle {

IDealSource* FindDealSource(eng::World& world) {
    auto sources = world.FindObjectsOfType<IDealSource>();
    return sources.empty() ? nullptr : sources.front();
}

}  // namespace Brisk::SortPuzzle
