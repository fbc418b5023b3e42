#pragma once
// The seam between the customers and the helpers that play for the player (hint, autoplay):
// what the queue still wants, the order on show first. The customers code implements it on
// its scene component; with none in the scene the helpers respect no order.

#include <vector>

namespace eng {
class World;
}

namespace Brisk::SortPuzzle {

class IOrderSource {
public:
    virtual ~IOrderSource() = default;
    /// Type ids of the orders still to be served, the one on show first; empty: no wish.
    virtual std::vector<int> PendingOrders() const = 0;
};

/// The first live, active component of the World that implements IOrderSource, or nullptr.
IOrderSource* FindOrderSource(eng::World& world);
/// FindOrderSource's pending orders, or none.
std::vector<int> PendingOrdersIn(eng::World& world);

}  // namespace Brisk::SortPuzzle
