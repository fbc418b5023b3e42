/*
 * Looks the source up anew on each call; no source and an empty queue both yield an empty list, so
 * callers need no null check.
 */
#include "puzzle/assist/OrderSource.h"

#include "platform/scene/World.h"

namespace Brisk::SortPuzzle {

IOrderSource* FindOrderSource(eng::World& world) {
    auto sources = world.FindObjectsOfType<IOrderSource>();
    return sources.empty() ? nullptr : sources.front();
}

std::vector<int> PendingOrdersIn(eng::World& world) {
    IOrderSource* source = FindOrderSource(world);
    return source ? source->PendingOrders() : std::vector<int>{};
}

}  // namespace Brisk::SortPuzzle
